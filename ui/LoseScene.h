#pragma once
// LoseScene: the overlay of a lost level. It fades in with a retry button (not pressable in its
// first frame, so the tap that lost the level cannot retry it) and, in RELEASE builds, a skip
// button that moves on to the next level after a watched rewarded video. Retry calls the finish
// callback (the flow controller replays the level, after an interstitial when due) and fades
// the overlay out; a skip with a watched video goes straight to the next level, with no
// interstitial, and drops the overlay at once without calling the callback.
//
// Scene references, set by the scene builder before the component wakes (Build makes the tree):
//   container      the overlay's canvas group, whose alpha and active flag are driven here; a
//                  child of this component's object, which must stay active (the fade-in
//                  routine runs on this component)
//   btnRetryLevel  replay the level
//   btnSkip        skip the level for a rewarded video
// Without btnRetryLevel the level is retried by itself in the next frame (one warning), so a
// scene not laid out yet never holds the game in LOSE.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Qivo {

class LoseScene : public engine::Component {
 public:
  // Rewarded-video placement of the skip button.
  static constexpr const char* kPlacement = "SkipLoseScene";
  // Seconds of the overlay's fades.
  static constexpr float kFadeSeconds = 0.5f;

  // The last lose screen created (null once it is gone).
  static LoseScene* Instance();

  engine::Ref<engine::CanvasGroup> container;
  engine::Ref<engine::Button> btnRetryLevel;
  engine::Ref<engine::Button> btnSkip;

  // Fades the overlay in for the level just lost; `finishCallback` runs once, on retry.
  void Show(std::function<void()> finishCallback);

  // Closes the overlay when it is up (the level it was for is gone: the flow controller entered
  // READY): the finish callback is dropped uncalled and the overlay fades out as after a retry.
  void Close();

  void HandleOnButton_RetryLevelClick();
  void HandleOnButton_SkipClick();

  // Sets Instance, hides the overlay at alpha 0, wires the buttons and shows the skip button
  // in RELEASE builds only.
  void Awake() override;
  void OnDestroy() override;

  // A bare overlay under `parent`: an object `name` carrying this component (stretched over the
  // parent) and its overlay "container" (a canvas group, hidden) holding "btnRetryLevel" and
  // "btnSkip", wired. Layout and looks are the scene builder's.
  static LoseScene& Build(engine::GameObject& parent, std::string name);

 private:
  engine::Routine ShowRoutine(std::function<void()> finishCallback);
  void FadeOut();

  std::function<void()> finishCallback_;
};

}  // namespace Qivo
