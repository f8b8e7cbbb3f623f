#pragma once
// SecondChancesScene: the second-chance popup. It counts down five seconds on its ring while
// offering a rewarded video; the no-thanks button appears after the remotely tuned delay. It
// closes when the countdown runs out or the player declines (false) or when the video reports
// back (its outcome), and tells its caller once whether the video was watched. What a second
// chance grants is the caller's to decide; the level loop holds the popup but does not open it.
//
// Scene references, set by the scene builder before the component wakes (Build makes the tree):
//   container            the popup (PopupContainer); a child of this component's object, which
//                        must stay active (the timed call of the no-thanks button runs on it)
//   btnWatchRewardVideo  watch a video for the second chance
//   btnNothanks          decline
//   imgCountdown         a filled image, the countdown ring or bar (optional: the countdown
//                        runs without it)

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace Qivo {

class PopupContainer;

class SecondChancesScene : public engine::Component {
 public:
  // Rewarded-video placement of the video button.
  static constexpr const char* kPlacement = "SecondChances";
  // Seconds of the countdown.
  static constexpr float kCountdownSeconds = 5.0f;

  engine::Ref<PopupContainer> container;
  engine::Ref<engine::Button> btnWatchRewardVideo;
  engine::Ref<engine::Button> btnNothanks;
  engine::Ref<engine::Image> imgCountdown;

  // Opens the popup and starts the countdown; `finishCallback` (may be empty) gets, once, true
  // when the video was watched to its reward.
  void Show(std::function<void(bool)> finishCallback);
  // Closes: both buttons hidden, the popup fading out, the callback told `isWatchedRV`, the
  // countdown stopped without its own close.
  void Hide(bool isWatchedRV);
  // Closes a popup that is still open (the flow controller entered READY): it fades out, its
  // callback is dropped uncalled and its countdown and button timer are cancelled.
  void Close();
  // Shows the no-thanks button; the target of the timed call "EnableButtonContinue".
  void EnableButtonContinue();

  void HandleOnButton_NothanksClick();
  void HandleOnButton_WatchRewardVideoClick();

  // Wires the buttons.
  void Awake() override;

  // A bare popup under `parent`: an object `name` carrying this component (stretched over the
  // parent), its container "popup" (hidden) holding "imgCountdown" (radial fill),
  // "btnWatchRewardVideo" and "btnNothanks", wired. Layout and looks are the scene builder's.
  static SecondChancesScene& Build(engine::GameObject& parent, std::string name);

 private:
  std::function<void(bool)> finishCallback_;
  engine::Tween countdownTween_;
};

}  // namespace Qivo
