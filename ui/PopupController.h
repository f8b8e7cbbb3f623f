#pragma once
// PopupController: the generic message popup: a title, a text, and either yes/no buttons (a
// confirm popup, which only those buttons close) or a close button. It opens and closes through
// the PopupAnimation on its own object. No code path of the game opens it yet; a scene may.
//
// Scene builders: the PopupAnimation must be on the same object, and btnPanel, btnYes, btnNo and
// btnClose must be set before this component wakes (txtTitle and txtContent may be left empty).
// Build makes the whole tree.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class PopupAnimation;

class PopupController : public engine::Component {
 public:
  // The last one created (null once it is destroyed).
  static PopupController* Instance();

  engine::Ref<engine::Text> txtContent;
  engine::Ref<engine::Text> txtTitle;
  // The object holding the yes and no buttons.
  engine::Ref<engine::GameObject> btnPanel;
  engine::Ref<engine::Button> btnYes;
  engine::Ref<engine::Button> btnNo;
  engine::Ref<engine::Button> btnClose;

  // Fills the popup and, when isPlayAnim, opens it (without a callback); without isPlayAnim only
  // texts and buttons change and the dialog shows only if it is already open. A popup with yes
  // or no is a confirm popup, which never shows the close button; otherwise the close button
  // shows when isAllowClose. `callback` (may be empty) gets the choice when the popup closes.
  void Show(const std::string& title, const std::string& content, bool isShowOk, bool isShowCancle,
            bool isPlayAnim, bool isAllowClose, std::function<void(bool)> callback = {});
  // Closes the popup; once it is gone the buttons are hidden and the stored callback gets
  // isChooseOk, once. Nothing happens while the popup is in a transition.
  void HidePopup(bool isChooseOk);

  bool IsConfirmPopup() const { return _isConfirmPopup; }

  // Takes the popup animation and wires yes (HidePopup true), no (false) and close (hides
  // itself, then false).
  void Awake() override;
  void OnDestroy() override;

  // A popup object `name` over `parent` with its PopupAnimation (see PopupAnimation::Build) and,
  // under the dialog, "txtTitle", "txtContent", "btnPanel" holding "btnYes" and "btnNo", and
  // "btnClose". Layout, art and button labels are the scene's.
  static PopupController& Build(engine::GameObject& parent, std::string name);

 private:
  void HandleOnButton_YesClick();
  void HandleOnButton_NoClick();
  void HandleOnButton_CloseClick();

  std::function<void(bool)> _callback;
  engine::Ref<PopupAnimation> _popupAnim;
  bool _isConfirmPopup = false;
};

}  // namespace Qivo
