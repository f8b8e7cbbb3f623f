#pragma once
// WinScene: the popup of a won level. It cheers, shows the level's reward (the score) and that
// reward tripled for a rewarded video, runs a short celebration, fills the bar towards the next
// shop offer and decides which meta-game popup follows the win: the treasure room when three or
// more keys were collected, then either the shop offer when enough levels have passed since the
// last one or else the one-time offer (never both, and the one-time offer never after the
// room). The player goes on by the next-level button (shown after the remotely tuned delay) or
// by the video; coins then fly to the gem counter and 2.2 s later the popup closes and calls
// its finish callback once.
//
// Scene references, set by the scene builder before the component wakes (Build makes the tree):
//   container                 the popup (PopupContainer), faded in and out; a child of this
//                             component's object, which must stay active: the celebration and
//                             the coin flight run on this component
//   btnNextLevel              go on without the video
//   btnWatchRewardVideo       the tripled reward for a video; shown in RELEASE builds only
//   TxtCheering               the cheer
//   txtRewardPerLevel         the score; its world x and y are where the coins start
//   txtRewardMultiply         the score times RewardedVideoMultiply
//   moneyRunAnim              the coin flight (its MoneyRunEndPos and txtMoney are the game
//                             screen's gem icon and counter); its world z is the coins' depth
//   giftProgress              a filled image, 0 to 1 towards the next shop offer
//   txtUnlockShopItemPercent  that progress in percent
//   winParticle               the celebration burst (optional)
//   dim                       the popup's dim (optional): it fades away while the reward flies,
//                             so the gem counter the gems land in shows undimmed
// Missing texts, images and the burst are skipped. Without btnNextLevel the screen closes by
// itself in the next frame (one warning), so a scene not laid out yet never holds the game in
// WIN; without moneyRunAnim a reward is paid without its flight (one warning).
//
// Stored: "IGNORE_SHOP_ITEMS_KEY", the catalogue indices of the items the player declined in the
// shop offer, as a compact JSON array ([2,7]); default [].

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace Qivo {

class MoneyRunningAnimation;
class PopupContainer;
class ShopItem;

class WinScene : public engine::Component {
 public:
  static constexpr std::string_view IGNORE_SHOP_ITEMS_KEY = "IGNORE_SHOP_ITEMS_KEY";
  // Rewarded-video placement of the multiply button (the name the analytics expect).
  static constexpr const char* kPlacement = "RVWinScne";
  // The cheers, one drawn at random per win (the obstacle groups cheer with the same words).
  static constexpr std::array<const char*, 9> cheering = {
      "Epic!",      "Impressive!", "Awesome!",   "Beautiful!", "Incredible!",
      "Wonderful!", "Marvelous!",  "Fantastic!", "Brilliant!"};
  // Seconds from a leaving press to the close, and the coin flight's shape.
  static constexpr float kLeaveDelay = 2.2f;
  static constexpr float kFlightSeconds = 0.8f;
  static constexpr int kNextLevelCoins = 50;
  static constexpr int kVideoCoins = 40;
  static constexpr float kScatter = 3.0f;
  // Seconds the gift bar takes to fill by one level.
  static constexpr float kGiftProgressSeconds = 1.0f;
  // The next-level button pops in from this scale; the video button shrinks away once the
  // player goes on without it; the dim fades while the reward flies.
  static constexpr float kPopFrom = 0.6f;
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kLeaveButtonSeconds = 0.2f;
  static constexpr float kDimFadeSeconds = 0.3f;

  engine::Ref<PopupContainer> container;
  engine::Ref<engine::Button> btnNextLevel;
  engine::Ref<engine::Text> TxtCheering;
  engine::Ref<engine::Button> btnWatchRewardVideo;
  engine::Ref<engine::Text> txtRewardPerLevel;
  engine::Ref<engine::Text> txtRewardMultiply;
  engine::Ref<MoneyRunningAnimation> moneyRunAnim;
  engine::Ref<engine::Image> giftProgress;
  engine::Ref<engine::Text> txtUnlockShopItemPercent;
  engine::Ref<engine::ParticleSystem> winParticle;
  engine::Ref<engine::Image> dim;

  // Opens the popup for the level just won (the flow controller's WIN); `finishCallback` runs
  // once, when the popup closes.
  void Show(std::function<void()> finishCallback);
  // Fades the popup out and calls the finish callback at once (not after the fade).
  void Hide();
  // Closes a popup that is still open (the level it was for is gone: the flow controller entered
  // READY): it fades out, its finish callback is dropped uncalled, and what it had pending (the
  // next-level button's timer, a leave on its way, the gift bar) is cancelled. A popup already
  // leaving, or closed, is left as it is.
  void Close();
  // Shows the next-level button; the target of the timed call "EnableButtonContinue".
  void EnableButtonContinue();
  // Next-level button hidden, video button usable, gift bar empty at "0%".
  void Reset();

  // The offer sequence, step by step. ShowChestTreasure opens the treasure room when it is
  // enabled and three or more keys wait, then decides what follows.
  void ShowChestTreasure();
  // The shop offer, when it is still due, for GetShopItem's item.
  void ShowShopOffer();
  // Fills the gift bar by one level's share (when the shop offer is on and has an item), then
  // runs `then` (may be empty); without an item the bar is emptied and `then` runs at once.
  void ShowGiftProgress(std::function<void()> then);
  // The one-time offer when it is on and its counter has reached its threshold (the counter is
  // then set to -1); `then` (may be empty) runs when it closes, or at once.
  void ShowOneTimeOffer(std::function<void()> then);
  // The shop offer is on, has an item, and this win brings its counter to the threshold.
  bool ShouldShowShopOffer();
  // The locked item to offer: the first one the player has not declined; once every locked
  // item has been declined the declined list starts over. Null without a shop or locked items.
  ShopItem* GetShopItem();
  // The celebration: after 0.3 s the burst and a haptic pulse, 0.5 s later another pulse.
  void ShowWinGameAnim();

  // The declined items, read from the store on every get and written whole on every set.
  static std::vector<int> IgnoreShopItems();
  static void SetIgnoreShopItems(const std::vector<int>& items);

  void HandleOnButton_NextLevelClick();
  void HandleOnButton_WatchRewardVideoClick();

  // Wires the buttons, then Reset.
  void Awake() override;

  // A bare popup tree under `parent`: an object `name` carrying this component (stretched over
  // the parent), its container "popup" (hidden) and, inside it, every element above by its
  // field name, wired; moneyRunAnim last, so the coins fly above the rest. Layout, looks, the
  // flight's target and the burst are the scene builder's.
  static WinScene& Build(engine::GameObject& parent, std::string name);

 private:
  void DecideOffers(bool chestTreasureShown);
  engine::Routine Celebration();
  // Starts the coin flight for `money` and schedules the close.
  void Leave(int money, bool fakeAddMoney, int coins);

  // The buttons at full size and the dim at its own strength, for every opening.
  void RestoreLook();

  std::function<void()> finishCallback_;
  // The dim's alpha as the layout set it, read at the first opening (negative until then).
  float dimAlpha_ = -1.0f;
};

}  // namespace Qivo
