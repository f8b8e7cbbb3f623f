#pragma once
// Toast: a short line that fades in over the screen, stays a moment and fades away on its own,
// taking no taps: how the game tells the player that a rewarded video gave nothing ("No reward")
// or could not play ("Video unavailable"). One per scene through Singleton; a new message
// replaces the one showing and starts its time again. It runs on unscaled time, so it also
// shows and leaves while the game is paused at time scale 0.
//
// Every message asked for is traced as {"ev":"toast","text":...}.
//
// Scene builders: put this component on an object that stays active (Singleton finds only
// active ones), with the panel below it, and set `container` and `txtToast` before it wakes.
// Build makes that tree; the look is the scene's. Without a panel (a scene that has none) the
// message is only traced, with one warning.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class Toast : public engine::Singleton<Toast> {
 public:
  static constexpr const char* kNoReward = "No reward";
  static constexpr const char* kVideoUnavailable = "Video unavailable";
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kHoldSeconds = 1.6f;
  static constexpr float kFadeOutSeconds = 0.3f;

  // The panel, faded by its group and deactivated when the message has gone.
  engine::Ref<engine::CanvasGroup> container;
  engine::Ref<engine::Text> txtToast;

  // Shows `text` for kHoldSeconds between its fades.
  void Show(const std::string& text);
  // True from Show until the fade out has ended.
  bool IsShowing() const;

  // The reply of a rewarded-video button: nothing when the reward was earned; otherwise
  // "Video unavailable" when the video could not play, "No reward" when it ended without one.
  static void SayRewardedVideoOutcome(bool success);

  // A holder object `name` under `parent` (stretched over it) carrying this component, with the
  // panel "container" (a canvas group that lets taps through, hidden) and the text "txtToast"
  // inside it. Layout and looks are the scene's.
  static Toast& Build(engine::GameObject& parent, std::string name);
};

}  // namespace Qivo
