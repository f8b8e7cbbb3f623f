#pragma once
// ShopOfferController: the popup that offers one locked catalogue item for a rewarded video.
// The win screen picks the item and opens it; the player watches the video (the item is
// unlocked and selected, and the popup closes 2.5 s later) or declines with the no-thanks
// button, which appears only after the remotely tuned delay. The close callback learns whether
// the item was unlocked. One per scene through Singleton.
//
// Scene references, set by the scene builder before the component wakes:
//   container             the popup's root, hidden while closed (required to show anything:
//                         without it Show logs a warning and closes at once, unlocking nothing)
//   btnUnlockRewardVideo  watch a video for the item
//   btnNoThanks           decline
//   unlockSuccessParticle played when the item is unlocked (optional)
//   shopItemContainer     the stand that holds and turns the item's model (optional); its start
//                         rotation sets the turning speed, each 1 s loop turning it on by the
//                         same step
// Put the component on an object that stays active (Singleton finds only active ones); the
// timed call of the no-thanks button runs on it.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Qivo {

class ShopItem;

class ShopOfferController : public engine::Singleton<ShopOfferController> {
 public:
  // Rewarded-video placement of the watch button.
  static constexpr const char* kPlacement = "ShopOffer";

  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::Button> btnUnlockRewardVideo;
  engine::Ref<engine::Button> btnNoThanks;
  engine::Ref<engine::ParticleSystem> unlockSuccessParticle;
  engine::Ref<engine::GameObject> shopItemContainer;

  // Opens the offer for `item`; `finishCallback` (may be empty) is called exactly once, when the
  // popup closes, with true when the item was unlocked.
  void Show(ShopItem& item, std::function<void(bool)> finishCallback);
  // Closes: the callback with the outcome, the model removed, the stand back at its start.
  void Hide();
  // "treasure_found", the item unlocked and selected, the burst; Hide 2.5 s later (unscaled).
  void UnlockItemThenHide();
  // Shows the no-thanks button; the target of the timed call "EnableButtonNoThanks".
  void EnableButtonNoThanks();

  void HandleOnButton_UnlockRewardVideoClick();
  void HandleOnButton_NoThanksClick();

  // Wires the buttons and hides the popup.
  void Awake() override;

  bool isShowing() const { return showing_; }
  const engine::Ref<ShopItem>& itemToUnlock() const { return itemToUnlock_; }

 private:
  std::function<void(bool)> finishCallback_;
  engine::Ref<ShopItem> itemToUnlock_;
  bool isUnlockSuccess_ = false;
  bool showing_ = false;
  // The model made for this showing, and the stand's running tweens.
  engine::Ref<engine::GameObject> shopItem_;
  std::vector<engine::Tween> tweens_;
};

}  // namespace Qivo
