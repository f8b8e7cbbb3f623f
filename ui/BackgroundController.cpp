#include "ui/BackgroundController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace Qivo {

void BackgroundController::Awake() {
  if (!HasColors()) return;
  backgroundIndex = engine::Random::Range(0, static_cast<int>(normalBackgrounds.size()));
  SetBackground(normalBackgrounds[backgroundIndex]);
}

void BackgroundController::NextColor() {
  if (!HasColors()) return;
  backgroundIndex += 1;
  WrapIndex();
  SetBackground(normalBackgrounds[backgroundIndex]);
}

void BackgroundController::SetFewerBackground(bool fewer) {
  if (fewer) {
    SetBackground(fewerBackground);
    return;
  }
  if (!HasColors()) return;
  WrapIndex();
  SetBackground(normalBackgrounds[backgroundIndex]);
}

void BackgroundController::SetBackground(glm::vec4 color) {
  if (!imgBackground) {
    engine::LogWarning("BackgroundController", "no background image to tint");
    return;
  }
  // Two fades on one image would fight each frame; the newest one wins outright.
  fade_.Kill();
  fade_ = engine::UiTweens::Color(*imgBackground, color, kFadeDuration);
}

bool BackgroundController::HasColors() const {
  if (normalBackgrounds.empty()) {
    engine::LogWarning("BackgroundController", "no normal background colours set");
    return false;
  }
  return true;
}

void BackgroundController::WrapIndex() {
  // The index is a public field: one set from outside may lie beyond the list.
  const int size = static_cast<int>(normalBackgrounds.size());
  backgroundIndex = ((backgroundIndex % size) + size) % size;
}

}  // namespace Qivo
