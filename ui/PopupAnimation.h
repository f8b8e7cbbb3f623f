#pragma once
// PopupAnimation: a dialog that springs up from a small scale over a full-screen dimming mask
// and shrinks away again (the message, rate and feedback popups). Two stable states, hidden
// (dialog inactive, mask transparent and letting taps through) and shown (dialog at scale 1,
// mask opaque and catching taps), and one busy flag over both transitions: a show or hide asked
// for while one runs is ignored, its callback included, so callers that need the callback must
// not ask during a transition.
//
// Every accepted show and hide is traced as {"ev":"popup","path":PATH,"action":"show"|"hide"},
// PATH being this component's object's scene path.
//
// Scene builders: set `maskPanel` and `popupPanel` before the component wakes (inside a World
// batch or a template); at waking it hides the dialog and clears the mask. Build makes both.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Qivo {

class PopupAnimation : public engine::Component {
 public:
  // Seconds of the mask fade and of the dialog scaling.
  static constexpr float FADE_ALPHA_TIME = 0.2f;
  static constexpr float SCALE_TIME = 0.3f;

  // The local scale the dialog springs up from and shrinks back to.
  glm::vec3 SMALL_SIZE{0.3f, 0.3f, 0.3f};
  // The full-screen dimming mask behind the dialog.
  engine::Ref<engine::CanvasGroup> maskPanel;
  // The dialog itself.
  engine::Ref<engine::RectTransform> popupPanel;

  // True while a show or hide is running.
  bool IsAnimating() const { return isAnimating; }

  // Mask fades in over FADE_ALPHA_TIME while the dialog springs from SMALL_SIZE to full size
  // over SCALE_TIME (out-back); the callback (may be empty) runs when the dialog is full size.
  // Ignored during a transition.
  void ShowAnimation(std::function<void()> callback = {});
  // The dialog shrinks to SMALL_SIZE over SCALE_TIME (in-back); then the mask starts fading out
  // (not awaited), the dialog is deactivated, the mask lets taps through again and the callback
  // (may be empty) runs. The mask's object stays active at alpha 0. Ignored during a transition.
  void HideAnimation(std::function<void()> callback = {});

  // The mask stops catching taps and goes transparent; the dialog is deactivated.
  void Awake() override;

  // A popup object `name` stretched over `parent` carrying this component, with the children
  // "maskPanel" (stretched, a canvas group and a dimming image) and "popupPanel" (the dialog,
  // centred, for the popup's own children). Sizes and colours are the scene's to set.
  static PopupAnimation& Build(engine::GameObject& parent, std::string name);

 private:
  bool isAnimating = false;
};

}  // namespace Qivo
