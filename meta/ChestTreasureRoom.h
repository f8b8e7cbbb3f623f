#pragma once
// ChestTreasureRoom: the treasure-chest room's popup, opened by the win screen once three or
// more keys have been collected. Opening it consumes every collected key (the stored count goes
// back to 0) and gives the player three keys for this visit. The chests themselves, their
// coins and items, the more-keys video and the bonus chest come with the rest of the
// meta-game; until then the room holds no chest, which is the room's every-chest-open state:
// its close button appears after 2 s. The close callback runs once, when the room closes.
// The keys shown during a level stay with ChestTreasureController. One per scene through
// Singleton.
//
// Scene references, set by the scene builder before the component wakes:
//   container      the room's root, hidden while closed (without it Show consumes the keys,
//                  logs a warning and closes at once)
//   btnWatchRewardVideo, btnNoThanks, btnClose   more keys for a video; leave; close
//   keysParent     the group of this visit's key icons
//   goKeys         the key icons, each inside its slot object (its parent)
// Every reference but container may be absent. Put the component on an object that stays
// active.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Qivo {

class ChestTreasureRoom : public engine::Singleton<ChestTreasureRoom> {
 public:
  // Keys of every visit.
  static constexpr int kChances = 3;
  // Seconds before the close button of a room with every chest open.
  static constexpr float kCloseDelay = 2.0f;

  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::Button> btnWatchRewardVideo;
  engine::Ref<engine::Button> btnNoThanks;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::GameObject> keysParent;
  std::vector<engine::Ref<engine::GameObject>> goKeys;

  // Opens the room and consumes the collected keys; `finishCallback` (may be empty) runs once,
  // when it closes.
  void Show(std::function<void()> finishCallback);
  // Closes and calls the callback.
  void Hide();

  // Both play "button", then Hide.
  void HandleOnButton_NoThanksClick();
  void HandleOnButton_CloseClick();

  // Wires the buttons and hides the room.
  void Awake() override;

  bool isShowing() const { return showing_; }
  int chances() const { return chances_; }

 private:
  std::function<void()> finishCallback_;
  bool showing_ = false;
  int chances_ = 0;
  // Counts the visits, so a close button due from an earlier visit stays out of a later one.
  int visit_ = 0;
};

}  // namespace Qivo
