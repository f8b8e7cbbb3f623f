#include "meta/ChestTreasureRoom.h"

#include "game/GameController.h"
#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

#include <utility>

namespace Qivo {

namespace {

void PlayButtonSound() {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("button", false, 1.0f, 0.05f);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void ChestTreasureRoom::Awake() {
  const engine::Ref<ChestTreasureRoom> self(this);
  if (btnNoThanks)
    btnNoThanks->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_NoThanksClick();
    });
  if (btnClose)
    btnClose->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_CloseClick();
    });
  if (container) container->SetActive(false);
}

void ChestTreasureRoom::Show(std::function<void()> finishCallback) {
  finishCallback_ = std::move(finishCallback);
  showing_ = true;
  chances_ = kChances;
  if (!container) {
    // Reached through Singleton, this may be a bare room because the scene has none: the keys
    // are spent as the room would spend them, and the caller goes on at once.
    engine::LogWarning("ChestTreasureRoom", "no treasure room in this scene: the room is skipped");
    GameController::Instance()->SetChestTreasureKeys(0);
    Hide();
    return;
  }
  container->SetActive(true);
  SetShown(btnWatchRewardVideo, false);
  SetShown(btnNoThanks, false);
  SetShown(btnClose, false);
  if (keysParent) keysParent->SetActive(true);
  for (size_t i = 0; i < goKeys.size(); ++i) {
    if (!goKeys[i]) continue;
    const bool shown = static_cast<int>(i) < chances_;
    goKeys[i]->SetActive(shown);
    if (engine::GameObject* slot = goKeys[i]->parent()) slot->SetActive(shown);
  }
  // No chest is left closed, so the room offers its way out as it does once all are open.
  const engine::Ref<ChestTreasureRoom> self(this);
  engine::Tweens::DelayedCall(kCloseDelay, [self, visit = ++visit_] {
    if (self && self->showing_ && self->visit_ == visit) SetShown(self->btnClose, true);
  });
  GameController::Instance()->SetChestTreasureKeys(0);
}

void ChestTreasureRoom::HandleOnButton_NoThanksClick() {
  PlayButtonSound();
  Hide();
}

void ChestTreasureRoom::HandleOnButton_CloseClick() {
  PlayButtonSound();
  Hide();
}

void ChestTreasureRoom::Hide() {
  if (container) container->SetActive(false);
  showing_ = false;
  if (std::function<void()> callback = std::exchange(finishCallback_, nullptr)) callback();
}

}  // namespace Qivo
