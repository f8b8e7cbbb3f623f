#pragma once
// NoAdsPanel: the notice that no rewarded video is ready, opened by every rewarded-video button
// that finds none. One per scene through Singleton; it fades in and out through its container
// and closes with its close button.
//
// Scene builders: put this component on an object that stays active (Singleton finds only
// active ones; a hidden notice must still be found), with the container's panel below it, and
// set `container` and `btnClose` before it wakes. Build makes that tree.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Qivo {

class PopupContainer;

class NoAdsPanel : public engine::Singleton<NoAdsPanel> {
 public:
  engine::Ref<PopupContainer> container;
  engine::Ref<engine::Button> btnClose;

  // Fade the notice in or out (no callbacks). Without a container (a scene that has no notice)
  // nothing shows and one warning is logged.
  void Show();
  void Hide();

  // Plays "button", then hides the notice.
  void HandleOnButton_CloseClick();

  // Wires the close button.
  void Awake() override;

  // A holder object `name` under `parent` carrying this component, with the notice's panel
  // "container" below it (a PopupContainer, hidden at alpha 0) and "btnClose" inside the panel.
  // The message, layout and art are the scene's.
  static NoAdsPanel& Build(engine::GameObject& parent, std::string name);

 private:
  bool HasContainer() const;
};

}  // namespace Qivo
