/*
 * Both bar setters funnel into SetProgress, which reveals the widget and refreshes the level
 * caption before it touches the slider.
 */
#include "ui/GameProgress.h"

#include "game/GameController.h"
#include "platform/core/Saturating.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace Qivo {

void GameProgress::Start() {
  if (playerGameProgress) playerGameProgress->SetValue(0.0f);
  if (botGameProgress) botGameProgress->SetValue(0.0f);
}

void GameProgress::Show() {
  if (cvGroup) cvGroup->SetAlpha(1.0f);
}

void GameProgress::Hide() {
  if (cvGroup) cvGroup->SetAlpha(0.0f);
}

void GameProgress::SetPlayerGameProgress(float progress, float max) {
  SetProgress(playerGameProgress.get(), progress, max);
}

void GameProgress::SetBotGameProgress(float progress, float max) {
  SetProgress(botGameProgress.get(), progress, max);
}

void GameProgress::SetProgress(engine::Slider* slider, float progress, float max) {
  Show();
  // A Level() of 4 is shown as "5"; the saturating add keeps the largest int from overflowing. The
  // controller is used unchecked, so it must exist before a bar is set.
  if (txtCurrentLevel)
    txtCurrentLevel->SetText(
        std::to_string(engine::SaturatingAdd(GameController::Instance()->Level(), 1)));
  // Checked only here, so an unset bar still lets the widget appear with its caption.
  if (!slider) return;
  slider->SetMinValue(0.0f);
  slider->SetMaxValue(max);
  slider->SetValue(progress);
}

}  // namespace Qivo
