#pragma once
// OneTimeOfferController: the popup that puts three different locked catalogue items side by
// side, a dear one and a cheap one for gems and a free one for a rewarded video. The player
// takes one (the popup switches to its win page and closes 3 s later) or declines with the
// no-thanks button, shown after the remotely tuned delay. With fewer than three locked items
// there is no offer: the close callback runs at once. One per scene through Singleton.
//
// Scene references, set by the scene builder before the component wakes:
//   container                 the popup's root, hidden while closed (without it Show logs a
//                             warning and closes at once)
//   showContent, winContent   the offer page and the win page
//   btnBadOffer, btnGoodOffer buy the dear and the cheap item with gems
//   btnBestOffer              watch a video for the free item
//   txtBadOfferPrice, txtGoodOfferPrice   the two gem prices
//   btnNoThanks               decline
//   badOfferContainer, goodOfferContainer, bestOfferContainer   holders of the three models
//   winContainer              the win page's holder, turned while the bought item shows
//   unlockSuccessParticle     played on the win page
// Every reference but container may be absent. Put the component on an object that stays
// active; its timed call and delayed close run on it.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace Qivo {

class ShopItem;

class OneTimeOfferController : public engine::Singleton<OneTimeOfferController> {
 public:
  // Rewarded-video placement of the free offer.
  static constexpr const char* kPlacement = "OneTimeOffer";

  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> showContent;
  engine::Ref<engine::GameObject> winContent;
  engine::Ref<engine::Button> btnBadOffer;
  engine::Ref<engine::Button> btnGoodOffer;
  engine::Ref<engine::Button> btnBestOffer;
  engine::Ref<engine::Text> txtBadOfferPrice;
  engine::Ref<engine::Text> txtGoodOfferPrice;
  engine::Ref<engine::Button> btnNoThanks;
  engine::Ref<engine::GameObject> badOfferContainer;
  engine::Ref<engine::GameObject> goodOfferContainer;
  engine::Ref<engine::GameObject> bestOfferContainer;
  engine::Ref<engine::GameObject> winContainer;
  engine::Ref<engine::ParticleSystem> unlockSuccessParticle;

  // Opens the offer, or, with fewer than three locked items, calls `finishCallback` (may be
  // empty) at once and shows nothing. Otherwise the callback runs once, when the popup closes.
  void Show(std::function<void()> finishCallback);
  // Closes: the callback, the turning stopped and rewound, the three models removed.
  void Hide();
  // Shows the no-thanks button; the target of the timed call "EnableButtonNoThanks".
  void EnableButtonNoThanks();

  void HandleOnButton_BadOfferClick();
  void HandleOnButton_GoodOfferClick();
  void HandleOnButton_BestOfferClick();
  void HandleOnButton_NoThanksClick();

  // Wires the buttons and hides the popup.
  void Awake() override;

  bool isShowing() const { return showing_; }
  int badOfferPrice() const { return badOfferPrice_; }
  int goodOfferPrice() const { return goodOfferPrice_; }
  // The three offered items of this showing, dear, cheap and free (null while closed).
  ShopItem* badOfferShopItem() const { return badOfferShopItem_.get(); }
  ShopItem* goodOfferShopItem() const { return goodOfferShopItem_.get(); }
  ShopItem* bestOfferShopItem() const { return bestOfferShopItem_.get(); }

 private:
  // A model made for this showing, with the pose its template gave it (where it settles on the
  // win page).
  struct Model {
    engine::Ref<engine::GameObject> go;
    glm::vec3 localPosition{0.0f};
    glm::vec3 localScale{1.0f};
  };
  Model MakeModel(const ShopItem& item, const engine::Ref<engine::GameObject>& holder);
  // Both gem offers: the price checked and paid, then the unlock.
  void Buy(const engine::Ref<engine::Button>& pressed, int price, const Model& model,
           const engine::Ref<ShopItem>& item);
  // "treasure_found", the item unlocked and selected, the win page with the model moved into
  // its holder; Hide 3 s later (unscaled).
  void UnlockItemThenHide(const Model& model, ShopItem& item);

  std::function<void()> finishCallback_;
  bool showing_ = false;
  engine::Ref<ShopItem> badOfferShopItem_;
  engine::Ref<ShopItem> goodOfferShopItem_;
  engine::Ref<ShopItem> bestOfferShopItem_;
  int badOfferPrice_ = 0;
  int goodOfferPrice_ = 0;
  Model badOfferGO_;
  Model goodOfferGO_;
  Model bestOfferGO_;
  std::vector<engine::Tween> tweens_;
};

}  // namespace Qivo
