#include "meta/ShopOfferController.h"

#include "game/SoundController.h"
#include "meta/ShopCatalogue.h"
#include "meta/ShopItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "services/QivoABTest.h"
#include "services/QivoSauce.h"
#include "ui/NoAdsPanel.h"

#include <utility>

namespace Qivo {

namespace {

constexpr const char* kEnableNoThanks = "EnableButtonNoThanks";

void PlaySound(const char* name) {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound(name, false, 1.0f, 0.05f);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void ShopOfferController::Awake() {
  const engine::Ref<ShopOfferController> self(this);
  if (btnUnlockRewardVideo)
    btnUnlockRewardVideo->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_UnlockRewardVideoClick();
    });
  if (btnNoThanks)
    btnNoThanks->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_NoThanksClick();
    });
  if (container) container->SetActive(false);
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
    // Toward zero from the stand's start rotation, then on by the same step every loop.
    tweens_.push_back(engine::Tweens::LocalRotate(shopItemContainer->transform(), glm::vec3(0.0f),
                                                  1.0f, engine::RotateMode::Fast)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Incremental));
  }
  Invoke(kEnableNoThanks, QivoABTest::DelayShowButtonContinue(),
         [this] { EnableButtonNoThanks(); });
  container->SetActive(true);
}

void ShopOfferController::EnableButtonNoThanks() {
  SetShown(btnNoThanks, true);
}

void ShopOfferController::HandleOnButton_UnlockRewardVideoClick() {
  PlaySound("button");
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    NoAdsPanel::Instance()->Show();
    return;
  }
  SetShown(btnUnlockRewardVideo, false);
  CancelInvoke(kEnableNoThanks);
  SetShown(btnNoThanks, false);
  const engine::Ref<ShopOfferController> self(this);
  QivoSauce::ShowRewardedVideo(kPlacement, [self](bool success) {
    if (!self) return;
    if (success) {
      self->UnlockItemThenHide();
      return;
    }
    SetShown(self->btnUnlockRewardVideo, true);
    SetShown(self->btnNoThanks, true);
  });
}

void ShopOfferController::UnlockItemThenHide() {
  PlaySound("treasure_found");
  if (itemToUnlock_) ShopCatalogue::UnlockItem(*itemToUnlock_);
  if (unlockSuccessParticle) unlockSuccessParticle->Play();
  isUnlockSuccess_ = true;
  const engine::Ref<ShopOfferController> self(this);
  engine::Tweens::DelayedCall(2.5f, [self] {
    if (self) self->Hide();
  });
}

void ShopOfferController::HandleOnButton_NoThanksClick() {
  PlaySound("button");
  Hide();
}

void ShopOfferController::Hide() {
  if (container) container->SetActive(false);
  showing_ = false;
  // Taken before the callback, which may open the offer again with a model of its own.
  const engine::Ref<engine::GameObject> model = std::exchange(shopItem_, {});
  std::vector<engine::Tween> tweens = std::exchange(tweens_, {});
  // Once: a close asked for again (a late delayed call) reports nothing more.
  if (std::function<void(bool)> callback = std::exchange(finishCallback_, nullptr))
    callback(isUnlockSuccess_);
  if (model) engine::Destroy(model.get());
  for (engine::Tween& tween : tweens) {
    tween.Rewind();
    tween.Kill();
  }
}

}  // namespace Qivo
