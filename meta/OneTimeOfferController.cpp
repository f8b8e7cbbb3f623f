/*
 * Runs one offer from the draw of its items to the close of the popup. Show picks three locked
 * items, prices two of them and puts a model of each in its holder. A gem purchase or a paid video
 * leads to UnlockItemThenHide, which turns to the win page and calls Hide after a delay, while
 * declining goes to Hide directly. Hide empties the members before it runs the callback, so the
 * callback may call Show again.
 */
#include "meta/OneTimeOfferController.h"

#include "game/GameController.h"
#include "meta/OfferPopup.h"
#include "meta/ShopCatalogue.h"
#include "meta/ShopItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ListExtention.h"
#include "services/QivoGameConfig.h"
#include "ui/ScreenControls.h"

#include <string>
#include <utility>

namespace Qivo {

namespace {

// P times the factor in single precision, truncated toward zero (1.7 gives 1700 for 1000).
int PriceBound(float factor) {
  return static_cast<int>(static_cast<float>(QivoGameConfig::ShopUnlockItemPrice) * factor);
}

}  // namespace

void OneTimeOfferController::Awake() {
  WireClick(btnNoThanks, *this, &OneTimeOfferController::HandleOnButton_NoThanksClick);
  WireClick(btnBestOffer, *this, &OneTimeOfferController::HandleOnButton_BestOfferClick);
  WireClick(btnBadOffer, *this, &OneTimeOfferController::HandleOnButton_BadOfferClick);
  WireClick(btnGoodOffer, *this, &OneTimeOfferController::HandleOnButton_GoodOfferClick);
  SetShown(container, false);
}

OneTimeOfferController::Model OneTimeOfferController::MakeModel(
    const ShopItem& item, const engine::Ref<engine::GameObject>& holder) {
  Model model;
  // Without a holder the model stays empty, and later steps test its go before using it.
  if (!holder) return model;
  if (engine::GameObject* go = engine::Instantiate(item.shopItemGo, holder.get())) {
    model.go = engine::Ref<engine::GameObject>(go);
    // The pose is read before anything moves the copy, because the win page tweens it back to
    // these values.
    model.localPosition = go->transform().localPosition();
    model.localScale = go->transform().localScale();
  }
  return model;
}

void OneTimeOfferController::Show(std::function<void()> finishCallback) {
  std::vector<ShopItem*> candidates = ShopCatalogue::GetNotUnlockedShopItems();
  // Each offer needs an item of its own. This exit comes before any member changes, so nothing has
  // to be undone.
  if (candidates.size() <= 2) {
    if (finishCallback) finishCallback();
    return;
  }
  // Taking the first three entries of a shuffled list gives a random choice without repeats.
  ListExtention::Shuffle(candidates);
  // Stored before the container check, because the Hide call there reports through it.
  finishCallback_ = std::move(finishCallback);
  showing_ = true;
  if (!container) {
    // Reached through Singleton, this may be a bare controller because the scene has no offer
    // popup: the caller must not wait for a close that can never come.
    engine::LogWarning("OneTimeOfferController",
                       "no offer popup in this scene: the offer is skipped");
    Hide();
    return;
  }
  badOfferShopItem_ = engine::Ref<ShopItem>(candidates[0]);
  goodOfferShopItem_ = engine::Ref<ShopItem>(candidates[1]);
  bestOfferShopItem_ = engine::Ref<ShopItem>(candidates[2]);
  badOfferGO_ = MakeModel(*candidates[0], badOfferContainer);
  goodOfferGO_ = MakeModel(*candidates[1], goodOfferContainer);
  bestOfferGO_ = MakeModel(*candidates[2], bestOfferContainer);

  // With an unlock price of 1000 the bounds are 1200 and 1700 for the dear item, 700 and 1000 for
  // the cheap one, so the dear item costs more than the usual price.
  badOfferPrice_ = engine::Random::Range(PriceBound(1.2f), PriceBound(1.7f));
  goodOfferPrice_ = engine::Random::Range(PriceBound(0.7f), QivoGameConfig::ShopUnlockItemPrice);
  if (txtBadOfferPrice) txtBadOfferPrice->SetText(std::to_string(badOfferPrice_));
  if (txtGoodOfferPrice) txtGoodOfferPrice->SetText(std::to_string(goodOfferPrice_));

  // An earlier showing may have hidden the button that was pressed and left the win page up, so
  // buttons and pages are all set afresh.
  SetShown(btnBadOffer, true);
  SetShown(btnGoodOffer, true);
  SetShown(btnBestOffer, true);
  SetShown(showContent, true);
  SetShown(winContent, false);
  SetShown(btnNoThanks, false);
  container->SetActive(true);
  OfferPopup::ScheduleNoThanks(*this, [this] { EnableButtonNoThanks(); });
}

void OneTimeOfferController::EnableButtonNoThanks() {
  SetShown(btnNoThanks, true);
}

void OneTimeOfferController::HandleOnButton_BadOfferClick() {
  Buy(btnBadOffer, badOfferPrice_, badOfferGO_, badOfferShopItem_);
}

void OneTimeOfferController::HandleOnButton_GoodOfferClick() {
  Buy(btnGoodOffer, goodOfferPrice_, goodOfferGO_, goodOfferShopItem_);
}

void OneTimeOfferController::Buy(const engine::Ref<engine::Button>& pressed, int price,
                                 const Model& model, const engine::Ref<ShopItem>& item) {
  PlayUiSound("button");
  GameController* game = GameController::Instance();
  // Gems equal to the price are enough. After Hide the item reference is empty, so a late press
  // costs nothing.
  if (game->Gem() < price || !item) return;
  SetShown(pressed, false);
  SetShown(btnNoThanks, false);
  // Otherwise the timed call could show the no-thanks button again during the win page.
  CancelInvoke(OfferPopup::kEnableNoThanks);
  game->SetGem(game->Gem() - price);
  UnlockItemThenHide(model, *item);
}

void OneTimeOfferController::HandleOnButton_BestOfferClick() {
  const engine::Ref<OneTimeOfferController> self(this);
  // WatchVideoForItem runs this function only while the popup exists, so self is used without a
  // check.
  OfferPopup::WatchVideoForItem(*this, kPlacement, btnBestOffer, btnNoThanks, [self] {
    // Closed meanwhile, or the item gone: nothing is left to unlock.
    if (!self->bestOfferShopItem_) return false;
    self->UnlockItemThenHide(self->bestOfferGO_, *self->bestOfferShopItem_);
    return true;
  });
}

void OneTimeOfferController::UnlockItemThenHide(const Model& model, ShopItem& item) {
  PlayUiSound("treasure_found");
  ShopCatalogue::UnlockItem(item);
  SetShown(showContent, false);
  SetShown(winContent, true);

  if (model.go && winContainer) {
    engine::Transform& place = model.go->transform();
    // Keeping the world position lets the model glide from its offer stand to the win page instead
    // of jumping there.
    model.go->SetParent(winContainer.get(), /*worldPositionStays=*/true);
    place.SetLocalEulerAngles(glm::vec3(0.0f));
    // The saved position now counts from winContainer, so the model settles there with the offset
    // it had in its old holder.
    engine::Tweens::LocalMove(place, model.localPosition, 0.5f);
    const engine::Ref<OneTimeOfferController> self(this);
    // Move and scale both take 0.5 s, so the end of the scale also marks the model's arrival, and
    // only then does the holder begin to turn.
    engine::Tweens::Scale(place, model.localScale, 0.5f).OnComplete([self] {
      if (!self) return;
      if (self->unlockSuccessParticle) self->unlockSuccessParticle->Play();
      // Kept in tweens_ so that Hide can rewind it. The holder's start rotation sets the speed,
      // and a holder left part-turned would turn differently next time.
      if (self->winContainer)
        self->tweens_.push_back(OfferPopup::TurnStand(self->winContainer->transform()));
    });
  } else if (unlockSuccessParticle) {
    // With no model to move there is no arrival to wait for, so the effect plays at once.
    unlockSuccessParticle->Play();
  }
  const engine::Ref<OneTimeOfferController> self(this);
  // The 3 s include the 0.5 s move, which leaves about 2.5 s of turning.
  engine::Tweens::DelayedCall(3.0f, [self] {
    if (self) self->Hide();
  });
}

void OneTimeOfferController::HandleOnButton_NoThanksClick() {
  PlayUiSound("button");
  Hide();
}

void OneTimeOfferController::Hide() {
  SetShown(container, false);
  showing_ = false;
  // Tweens and models move to locals because the callback below may open a new offer that fills
  // the same members. Cleaning those members afterwards would remove the new offer's models.
  std::vector<engine::Tween> tweens = std::exchange(tweens_, {});
  const Model models[] = {std::exchange(badOfferGO_, {}), std::exchange(goodOfferGO_, {}),
                          std::exchange(bestOfferGO_, {})};
  badOfferShopItem_.reset();
  goodOfferShopItem_.reset();
  bestOfferShopItem_.reset();
  // Once: a close asked for again (a late delayed call) reports nothing more.
  if (std::function<void()> callback = std::exchange(finishCallback_, nullptr)) callback();
  OfferPopup::RewindAndKill(std::move(tweens));
  // This also reaches a model moved under winContainer, since it is found by reference and not
  // through its holder. Only the copies go; the catalogue items stay.
  for (const Model& model : models)
    if (model.go) engine::Destroy(model.go.get());
}

}  // namespace Qivo
