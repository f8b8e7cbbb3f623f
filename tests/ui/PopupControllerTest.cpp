// PopupController: which buttons each kind of message popup shows, how it closes, and the
// choice it reports once the dialog is gone.

#include "tests/ui/PopupTestSupport.h"

#include "platform/ui/Text.h"
#include "ui/PopupAnimation.h"
#include "ui/PopupController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::PopupAnimation;
using Qivo::PopupController;

// Opens a message popup with different flags, taps its buttons and collects what the callback
// reports in choices. The popup delegates its movement to a PopupAnimation on the same object, so
// a choice travels from button to hide transition and reaches the callback only when that ends, 18
// frames later. The same link means that a request made while the dialog is still moving is
// refused. Open waits for the opening to finish, so that the taps after it are accepted.
class PopupControllerTest : public test::PopupTest {
 protected:
  PopupController& popup = PopupController::Build(root(), "messagePopup");
  // Dereferenced at once, so the fixture relies on Build having added the animation to the popup's
  // own object.
  PopupAnimation& animation = *popup.gameObject().GetComponent<PopupAnimation>();
  engine::GameObject& dialog = animation.popupPanel->gameObject();
  const int transitionFrames = test::kFrames0_3s;
  std::vector<bool> choices;

  void Open(bool isShowOk, bool isShowCancle, bool isAllowClose) {
    // Mind the order of the flags: the literal true is the one that plays the animation, and it
    // sits between isShowCancle and isAllowClose.
    popup.Show("Title", "Content", isShowOk, isShowCancle, true, isAllowClose,
               [this](bool ok) { choices.push_back(ok); });
    StepFrames(transitionFrames);
    ASSERT_FALSE(animation.IsAnimating());
  }
  void Tap(engine::Button& button) {
    // Checked before the click so that a hidden button is reported by name. The assertion leaves
    // only Tap, not the test.
    ASSERT_TRUE(button.gameObject().activeInHierarchy()) << button.name() << " is hidden";
    EXPECT_EQ(events().ClickObject(button.gameObject()), &button.gameObject());
  }
  // Reads the button's own flag, so a parent that is switched off does not change the answer.
  static bool Shown(const engine::Ref<engine::Button>& button) {
    return button->gameObject().activeSelf();
  }
};

struct ButtonsCase {
  const char* name;
  // What is passed to Open. The cases are filled by position, so the order of the fields must
  // match the lists below.
  bool isShowOk, isShowCancle, isAllowClose;
  // What must be visible afterwards. OkOnly, for instance, asks for ok and close, and expects the
  // button panel and yes on, no and close off.
  bool panel, yes, no, close;
};
void PrintTo(const ButtonsCase& c, std::ostream* out) {
  *out << c.name;
}

class PopupControllerButtonsTest : public PopupControllerTest,
                                   public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(PopupControllerButtonsTest, ShowsTheButtonsOfItsKind) {
  const ButtonsCase& c = GetParam();
  Open(c.isShowOk, c.isShowCancle, c.isAllowClose);
  EXPECT_TRUE(dialog.activeSelf());
  // Either choice button alone is enough to make it a confirm popup.
  EXPECT_EQ(popup.IsConfirmPopup(), c.isShowOk || c.isShowCancle);
  EXPECT_EQ(popup.btnPanel->activeSelf(), c.panel);
  EXPECT_EQ(Shown(popup.btnYes), c.yes);
  EXPECT_EQ(Shown(popup.btnNo), c.no);
  EXPECT_EQ(Shown(popup.btnClose), c.close);
  EXPECT_EQ(popup.txtTitle->text(), "Title");
  EXPECT_EQ(popup.txtContent->text(), "Content");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupControllerButtonsTest,
    ::testing::Values(
        ButtonsCase{"MessageWithClose", false, false, true, false, false, false, true},
        ButtonsCase{"MessageWithoutClose", false, false, false, false, false, false, false},
        // A confirm popup cannot be dismissed by the close button, whatever isAllowClose says.
        ButtonsCase{"OkOnly", true, false, true, true, true, false, false},
        ButtonsCase{"CancelOnly", false, true, false, true, false, true, false},
        ButtonsCase{"OkAndCancel", true, true, true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupControllerTest, CloseHidesItselfAndReportsFalseOnceTheDialogIsGone) {
  Open(false, false, true);
  Tap(*popup.btnClose);
  EXPECT_FALSE(Shown(popup.btnClose)) << "the close button goes at once";
  StepFrames(transitionFrames - 1);
  EXPECT_TRUE(choices.empty()) << "reported before the dialog is gone";
  StepFrames(1);
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_EQ(choices, std::vector<bool>{false});
}

TEST_F(PopupControllerTest, YesAndNoReportTheChoiceAndHideTheButtons) {
  // The second round opens the same popup again, so it also shows that buttons hidden by the first
  // choice come back.
  for (const bool yes : {true, false}) {
    // The vector collects across rounds; without this the second comparison would see two entries.
    choices.clear();
    Open(true, true, false);
    Tap(yes ? *popup.btnYes : *popup.btnNo);
    StepFrames(transitionFrames);
    EXPECT_EQ(choices, std::vector<bool>{yes});
    EXPECT_FALSE(Shown(popup.btnYes));
    EXPECT_FALSE(Shown(popup.btnNo));
    EXPECT_FALSE(popup.btnPanel->activeSelf());
  }
}

TEST_F(PopupControllerTest, TheCallbackRunsOnceEvenIfThePopupIsClosedAgain) {
  Open(true, false, false);
  popup.HidePopup(true);
  // Stepped to the end so that the next hide is not refused as busy. The single entry then shows
  // that the callback itself is used up.
  StepFrames(transitionFrames);
  popup.HidePopup(false);  // already closed: the dialog shrinks again, no one is told
  StepFrames(transitionFrames);
  EXPECT_EQ(choices, std::vector<bool>{true});
}

TEST_F(PopupControllerTest, AChoiceDuringTheOpeningIsDropped) {
  popup.Show("Title", "Content", true, true, true, false,
             [this](bool ok) { choices.push_back(ok); });
  StepFrames(2);
  // Two frames in, the dialog is still opening. The choice is not kept for later either: after 36
  // more frames nothing has been reported.
  popup.HidePopup(true);
  StepFrames(transitionFrames * 2);
  EXPECT_TRUE(choices.empty());
  EXPECT_TRUE(dialog.activeSelf()) << "the popup stays open";
}

TEST_F(PopupControllerTest, WithoutPlayAnimOnlyTextsAndButtonsChange) {
  test::PopupTraceRecorder trace;
  // Also leaves out the callback, which is optional.
  popup.Show("Hello", "Text", false, false, false, true);
  StepFrames(transitionFrames);
  EXPECT_FALSE(dialog.activeSelf()) << "a closed popup stays closed";
  EXPECT_EQ(popup.txtTitle->text(), "Hello");
  EXPECT_TRUE(Shown(popup.btnClose));

  popup.Show("Open", "Now", false, false, true, true);
  StepFrames(transitionFrames);
  // Changes a plain message into a confirm popup while it is open, so yes appears and close goes,
  // although closing is allowed.
  popup.Show("Again", "Changed", true, false, false, true);
  StepFrames(transitionFrames);
  EXPECT_TRUE(dialog.activeSelf()) << "an open popup stays open";
  EXPECT_EQ(popup.txtContent->text(), "Changed");
  EXPECT_TRUE(Shown(popup.btnYes));
  EXPECT_FALSE(Shown(popup.btnClose));
  // Three calls to Show, but only the second plays the animation, so one event is traced.
  EXPECT_EQ(trace.CloseAndRead(), std::vector<std::string>{"Canvas/messagePopup show"});
}

TEST_F(PopupControllerTest, MissingTextsAreTolerated) {
  engine::Destroy(&popup.txtTitle->gameObject());
  engine::Destroy(&popup.txtContent->gameObject());
  // The frame lets the destruction take effect before Open writes the texts.
  StepFrames(1);
  Open(false, false, true);
  EXPECT_TRUE(dialog.activeSelf());
  Tap(*popup.btnClose);
  StepFrames(transitionFrames);
  EXPECT_EQ(choices, std::vector<bool>{false});
}

TEST_F(PopupControllerTest, InstanceIsTheLastCreated) {
  EXPECT_EQ(PopupController::Instance(), &popup);
  PopupController& second = PopupController::Build(root(), "second");
  EXPECT_EQ(PopupController::Instance(), &second);
  engine::Destroy(&second.gameObject());
  // The first popup still exists, but the instance is not handed back to it.
  StepFrames(1);
  EXPECT_EQ(PopupController::Instance(), nullptr);
}

}  // namespace
