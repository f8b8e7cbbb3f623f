// FeedbackPopupManager: Show opens the form cleared and idle; send keeps a non-blank message in
// the data folder and closes the form; cancel closes it.

#include "support/LogCapture.h"
#include "tests/ui/PopupTestSupport.h"

#include "platform/ui/InputField.h"
#include "ui/FeedbackPopupManager.h"
#include "ui/PopupAnimation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

using Qivo::FeedbackPopupManager;
using Qivo::PopupAnimation;

// Runs the real form against a temporary data folder and checks both what the form shows and what
// lands in its file. The members depend on their order: the form is built first and the dialog is
// reached through it. Tests open the form through Open, which waits out the transition, because a
// send during one is ignored; closing needs the same wait before the dialog counts as hidden.
class FeedbackPopupManagerTest : public test::PopupTest {
 protected:
  // This body runs after the member initialisers, so the form already exists when the path is set.
  // It works because the form reads the path later, when it sends.
  FeedbackPopupManagerTest() { world.app().dataPath = data.path().string(); }

  test::TempFolder data;
  FeedbackPopupManager& form = FeedbackPopupManager::Build(root(), "FeedbackPopup");
  engine::GameObject& dialog = form.PopupAnimation->popupPanel->gameObject();
  const int transitionFrames = test::kFrames0_3s;

  void Open() {
    FeedbackPopupManager::Instance()->Show();
    StepFrames(transitionFrames);
    ASSERT_TRUE(dialog.activeSelf());
  }
  std::string Kept() const { return test::ReadBytes(data / FeedbackPopupManager::kFeedbackFile); }
};

TEST_F(FeedbackPopupManagerTest, ShowOpensTheFormClearedAndIdle) {
  Open();
  // Leaves the form as an interrupted send might: old text, the spinner on and the cancel button
  // gone. Show has to undo each of these.
  form.TxtContent->SetText("old words");
  form.Spiner->SetActive(true);
  form.BtnCancel->gameObject().SetActive(false);
  form.TxtSend->SetActive(false);
  form.PopupAnimation->HideAnimation();
  StepFrames(transitionFrames);

  form.Show();
  // No frame has passed since Show, so the clearing below must happen in the call itself and not
  // when the opening ends.
  EXPECT_TRUE(form.PopupAnimation->IsAnimating());
  EXPECT_EQ(form.TxtContent->text(), "");
  EXPECT_FALSE(form.IsSendingFeedback());
  EXPECT_FALSE(form.Spiner->activeSelf());
  EXPECT_TRUE(form.BtnCancel->gameObject().activeSelf());
  EXPECT_FALSE(form.TxtSend->activeSelf()) << "the send label is the scene's, never touched";
}

TEST_F(FeedbackPopupManagerTest, SendKeepsTheMessageAndClosesTheForm) {
  world.app().version = "2.0";
  Open();
  form.TxtContent->SetText("the \"last\" level is too hard");
  // Clicks through the event system instead of calling the handler, so the button's wiring is
  // tested as well.
  EXPECT_EQ(events().ClickObject(form.BtnSend->gameObject()), &form.BtnSend->gameObject());
  EXPECT_TRUE(form.IsSendingFeedback());
  EXPECT_TRUE(form.Spiner->activeSelf());
  EXPECT_FALSE(form.BtnCancel->gameObject().activeSelf());

  // Parsing the whole file as one value works only while it holds a single message. The quotes in
  // the text show that it is escaped.
  const auto line = nlohmann::json::parse(Kept());
  EXPECT_EQ(line["text"], "the \"last\" level is too hard");
  EXPECT_EQ(line["version"], "2.0");
  EXPECT_EQ(line["time"].get<std::string>().size(), 19u) << "yyyy-MM-dd HH:mm:ss";

  StepFrames(transitionFrames);
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_FALSE(form.IsSendingFeedback());
  EXPECT_FALSE(form.Spiner->activeSelf());
}

TEST_F(FeedbackPopupManagerTest, MessagesAreAppendedOneALine) {
  // Each pass is a full open, send and close, since a second send before the form has settled
  // would be dropped.
  for (const char* text : {"first", "second"}) {
    Open();
    form.TxtContent->SetText(text);
    form.HandleOnButton_SendClick();
    StepFrames(transitionFrames);
  }
  const std::string kept = Kept();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2);
  EXPECT_LT(kept.find("first"), kept.find("second"));
}

TEST_F(FeedbackPopupManagerTest, BlankMessagesAndTapsDuringATransitionSendNothing) {
  form.Show();
  form.TxtContent->SetText("too early");
  form.HandleOnButton_SendClick();  // the form is still opening
  // Lets the opening finish, to show that the early tap was dropped and not kept for later.
  StepFrames(transitionFrames);
  EXPECT_FALSE(form.IsSendingFeedback());
  form.TxtContent->SetText("  \t ");
  form.HandleOnButton_SendClick();
  StepFrames(transitionFrames);
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_FALSE(form.IsSendingFeedback());
  EXPECT_EQ(Kept(), "(unreadable)") << "nothing was written";
}

TEST_F(FeedbackPopupManagerTest, CancelClosesWithoutSending) {
  Open();
  form.TxtContent->SetText("never mind");
  EXPECT_EQ(events().ClickObject(form.BtnCancel->gameObject()), &form.BtnCancel->gameObject());
  StepFrames(transitionFrames);
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_EQ(Kept(), "(unreadable)");
}

TEST_F(FeedbackPopupManagerTest, WithoutADataFolderTheFormStillCloses) {
  // Undoes the path the fixture set, before the form is used.
  world.app().dataPath.clear();
  test::LogCapture log;
  Open();
  form.TxtContent->SetText("hello");
  form.HandleOnButton_SendClick();
  StepFrames(transitionFrames);
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_TRUE(log.Contains("feedback is not kept"));
}

}  // namespace
