#include "meta/ShopOfferController.h"

#include "meta/OfferPopup.h"
#include "meta/ShopCatalogue.h"
#include "meta/ShopItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "ui/ScreenControls.h"

#include <utility>

namespace Qivo {

void ShopOfferController::Awake() {
  WireClick(btnUnlockRewardVideo, *this,
            &ShopOfferController::HandleOnButton_UnlockRewardVideoClick);
  WireClick(btnNoThanks, *this, &ShopOfferController::HandleOnButton_NoThanksClick);
  SetShown(container, false);
}

void ShopOfferController::Show(ShopItem& item, std::function<void(bool)> finishCallback) {
  finishCallback_ = std::move(finishCallback);
  itemToUnlock_ = engine::Ref<ShopItem>(&item);
  isUnlockSuccess_ = false;
  showing_ = true;
  if (!container) {
    // Reached through Singleton, this may be a bare controller because the scene has no offer
    // popup: the caller must not wait for a close that can never come.
    engine::LogWarning("ShopOfferController", "no offer popup in this scene: the offer is skipped");
    Hide();
    return;
  }
  SetShown(btnUnlockRewardVideo, true);
  SetShown(btnNoThanks, false);

  if (shopItemContainer) {
    if (engine::GameObject* model = engine::Instantiate(item.shopItemGo, shopItemContainer.get()))
      shopItem_ = engine::Ref<engine::GameObject>(model);
    tweens_.push_back(OfferPopup::TurnStand(shopItemContainer->transform()));
  }
  OfferPopup::ScheduleNoThanks(*this, [this] { EnableButtonNoThanks(); });
  container->SetActive(true);
}

void ShopOfferController::EnableButtonNoThanks() {
  SetShown(btnNoThanks, true);
}

void ShopOfferController::HandleOnButton_UnlockRewardVideoClick() {
  const engine::Ref<ShopOfferController> self(this);
  OfferPopup::WatchVideoForItem(*this, kPlacement, btnUnlockRewardVideo, btnNoThanks, [self] {
    self->UnlockItemThenHide();
    return true;
  });
}

void ShopOfferController::UnlockItemThenHide() {
  PlayUiSound("treasure_found");
  if (itemToUnlock_) ShopCatalogue::UnlockItem(*itemToUnlock_);
  if (unlockSuccessParticle) unlockSuccessParticle->Play();
  isUnlockSuccess_ = true;
  const engine::Ref<ShopOfferController> self(this);
  engine::Tweens::DelayedCall(2.5f, [self] {
    if (self) self->Hide();
  });
}

void ShopOfferController::HandleOnButton_NoThanksClick() {
  PlayUiSound("button");
  Hide();
}

void ShopOfferController::Hide() {
  SetShown(container, false);
  showing_ = false;
  // Taken before the callback, which may open the offer again with a model of its own.
  const engine::Ref<engine::GameObject> model = std::exchange(shopItem_, {});
  std::vector<engine::Tween> tweens = std::exchange(tweens_, {});
  // Once: a close asked for again (a late delayed call) reports nothing more.
  if (std::function<void(bool)> callback = std::exchange(finishCallback_, nullptr))
    callback(isUnlockSuccess_);
  if (model) engine::Destroy(model.get());
  OfferPopup::RewindAndKill(std::move(tweens));
}

}  // namespace Qivo
