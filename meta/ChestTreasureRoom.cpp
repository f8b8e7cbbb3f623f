#include "meta/ChestTreasureRoom.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "ui/ScreenControls.h"

#include <utility>

namespace Qivo {

void ChestTreasureRoom::Awake() {
  WireClick(btnNoThanks, *this, &ChestTreasureRoom::HandleOnButton_NoThanksClick);
  WireClick(btnClose, *this, &ChestTreasureRoom::HandleOnButton_CloseClick);
  SetShown(container, false);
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
  SetShown(keysParent, true);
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
  PlayUiSound("button");
  Hide();
}

void ChestTreasureRoom::HandleOnButton_CloseClick() {
  PlayUiSound("button");
  Hide();
}

void ChestTreasureRoom::Hide() {
  SetShown(container, false);
  showing_ = false;
  if (std::function<void()> callback = std::exchange(finishCallback_, nullptr)) callback();
}

}  // namespace Qivo
