#pragma once
// PopupContainer: opens and closes a whole panel by cross-fading its canvas group. The win,
// second-chance and settings screens, the rating prompt's window, the loading cover and the
// no-video notice all go through it. It keeps no state beyond its panel's active flag and alpha:
// no busy flag, and a fade asked for while another runs does not cancel it (both play out).
// Input is never blocked or released here, so a panel stays clickable while it fades.
//
// Every show and hide (immediate ones too) is traced as
// {"ev":"popup","path":PATH,"action":"show"|"hide"}, PATH being this component's object's
// scene path ("WinScene/popup").
//
// Scene builders: set `cvGroup` before the component wakes (inside a World batch or a
// template), or use Build, which makes the panel object with its group.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Qivo {

class PopupContainer : public engine::Component {
 public:
  // Seconds of every fade.
  static constexpr float ANIM_TIME = 0.3f;

  // The panel's root; its object is what is activated and deactivated.
  engine::Ref<engine::CanvasGroup> cvGroup;

  // Alpha 1 and the panel active, at once.
  void ShowImmediately();
  // Alpha 0 and the panel inactive, at once.
  void HideImmediately();
  // Alpha 0, panel active, then a fade to 1 over ANIM_TIME; the callback (may be empty) after.
  void Show(std::function<void()> finishCallback = {});
  // A fade from the current alpha to 0 over ANIM_TIME, then the panel is deactivated and the
  // callback (may be empty) runs.
  void Hide(std::function<void()> finishCallback = {});

  // A panel object `name` under `parent`, stretched over it, with a canvas group and a
  // container on it whose `cvGroup` is that group. The panel is left as made (active, alpha 1);
  // the screen's own children go under it.
  static PopupContainer& Build(engine::GameObject& parent, std::string name);

 private:
  // False (after a failed assert in debug builds) when the scene gave no canvas group.
  bool HasGroup() const;
};

}  // namespace Qivo
