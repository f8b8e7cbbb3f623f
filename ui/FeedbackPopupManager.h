#pragma once
// FeedbackPopupManager: the feedback form the rate popup's sad face opens: a text box, a send
// button with a busy spinner and a cancel button, in a PopupAnimation. Show opens it cleared.
//
// This build has no feedback service, so a sent message is kept on the device: one JSON line
// {"time":"yyyy-MM-dd HH:mm:ss","version":...,"text":...} appended to "feedback.jsonl" in the
// data folder, where a player or tester can pass it on. Send keeps the spinner up while the
// form closes; cancel just closes it. Both ignore taps while the form is in a transition.
//
// Scene builders: set the fields before this component wakes; Build makes the tree.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace Qivo {

class PopupAnimation;

class FeedbackPopupManager : public engine::Component {
 public:
  // The data folder's file that sent feedback is appended to.
  static constexpr std::string_view kFeedbackFile = "feedback.jsonl";

  // The last one created (null once it is destroyed).
  static FeedbackPopupManager* Instance();

  engine::Ref<Qivo::PopupAnimation> PopupAnimation;
  engine::Ref<engine::Button> BtnSend;
  engine::Ref<engine::Button> BtnCancel;
  engine::Ref<engine::InputField> TxtContent;
  // Busy indicator shown while a message is being sent.
  engine::Ref<engine::GameObject> Spiner;
  // The send button's label.
  engine::Ref<engine::GameObject> TxtSend;

  bool IsSendingFeedback() const { return isSendingFeedback; }

  // Opens the form (without a callback), clears the text box, and puts back the idle look:
  // not sending, spinner hidden, cancel button shown.
  void Show();

  // With text in the box and the form not in a transition: marks sending (spinner up, cancel
  // hidden), keeps the message and closes the form. A blank message does nothing.
  void HandleOnButton_SendClick();
  // Closes the form, unless a message is being sent.
  void HandleOnButton_CancelClick();

  // Becomes the Instance and wires send and cancel.
  void Awake() override;
  void OnDestroy() override;

  // A popup object `name` over `parent` with its PopupAnimation (see PopupAnimation::Build) and
  // this component, and under the dialog "TxtContent" (an input field with its "Text"),
  // "BtnSend" holding "TxtSend" and "Spiner", and "BtnCancel". Layout and art are the scene's.
  static FeedbackPopupManager& Build(engine::GameObject& parent, std::string name);

 private:
  // Appends the message to the data folder's feedback file; a warning when it cannot.
  static void KeepFeedback(const std::string& text);

  bool isSendingFeedback = false;
};

}  // namespace Qivo
