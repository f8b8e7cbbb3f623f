// PopupContainer: the 0.3 s cross-fade of a panel's canvas group, its callbacks, and its trace.

#include "tests/ui/PopupTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::PopupContainer;

// Checks how a panel's alpha, active state and callbacks move together through animated and
// immediate shows and hides. The fixture holds the container, its canvas group and the object both
// sit on, and counts a fade as 18 frames. Tests usually stop at frame 17 and again at 18, so a
// fade that is one frame too short or too long is caught. Fades are independent of each other: a
// second request starts its own, and each calls back at its own end.
class PopupContainerTest : public test::PopupTest {
 protected:
  PopupContainer& container = PopupContainer::Build(root(), "popup");
  engine::CanvasGroup& group = *container.cvGroup;
  engine::GameObject& panel = group.gameObject();
  const int fadeFrames = test::kFrames0_3s;
};

TEST_F(PopupContainerTest, BuildMakesAPanelWithItsOwnGroup) {
  // The container is on the very object it switches on and off, so hiding the panel deactivates
  // the container's object too.
  EXPECT_EQ(&container.gameObject(), &panel);
  EXPECT_EQ(panel.parent(), &root());
  EXPECT_EQ(panel.name(), "popup");
  EXPECT_TRUE(panel.activeSelf());
}

TEST_F(PopupContainerTest, ImmediateShowAndHideChangeAlphaAndActiveAtOnce) {
  container.HideImmediately();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  container.ShowImmediately();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

TEST_F(PopupContainerTest, ShowFadesInOverPointThreeSecondsThenCallsBack) {
  container.HideImmediately();
  int calls = 0;
  container.Show([&] { ++calls; });
  EXPECT_TRUE(panel.activeSelf()) << "the panel is active from the start of the fade";
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);

  // At 9 of 18 frames out-quad gives 1 - (1 - 0.5)^2 = 0.75. A linear fade would be at 0.5 and
  // fail the check.
  StepFrames(fadeFrames / 2);
  EXPECT_GT(group.alpha(), 0.5f) << "the default ease (out-quad) is past half at half time";
  EXPECT_LT(group.alpha(), 1.0f);
  // Eight more frames make 17, one short of the end.
  StepFrames(fadeFrames / 2 - 1);
  EXPECT_LT(group.alpha(), 1.0f);
  EXPECT_EQ(calls, 0) << "called back before 0.3 s";
  StepFrames(1);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  EXPECT_EQ(calls, 1);
  StepFrames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(PopupContainerTest, HideFadesFromTheCurrentAlphaThenDeactivatesBeforeCallingBack) {
  // A value between 0 and 1 shows where the fade starts. With out-quad, one frame leaves 0.6 *
  // (17/18)^2, about 0.535, while a fade from 1 would leave about 0.89 and fail.
  group.SetAlpha(0.6f);
  int calls = 0;
  container.Hide([&] {
    ++calls;
    EXPECT_FALSE(panel.activeSelf()) << "the callback runs after the panel is off";
  });
  StepFrames(1);
  EXPECT_LT(group.alpha(), 0.6f);
  EXPECT_GT(group.alpha(), 0.5f) << "the fade starts at the alpha it found";
  // 1 + 16 = 17 frames, so the panel must still be active; the next step switches it off.
  StepFrames(fadeFrames - 2);
  EXPECT_TRUE(panel.activeSelf()) << "still fading, still active";
  EXPECT_EQ(calls, 0);
  StepFrames(1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(PopupContainerTest, ShowThenHideCallEachCallbackOnce) {
  std::vector<std::string> calls;
  container.HideImmediately();
  container.Show([&] { calls.push_back("shown"); });
  StepFrames(fadeFrames);
  container.Hide([&] { calls.push_back("hidden"); });
  // The 30 extra frames would reveal a callback that runs twice.
  StepFrames(fadeFrames + 30);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(PopupContainerTest, ARequestDuringAFadeDoesNotCancelIt) {
  // No busy flag: a hide asked for mid-show leaves the show running to its own end.
  std::vector<std::string> calls;
  container.HideImmediately();
  container.Show([&] { calls.push_back("shown"); });
  StepFrames(5);
  container.Hide([&] { calls.push_back("hidden"); });
  // The show began at frame 0 and ends at 18. The hide began at 5 and ends at 23, so here only
  // "shown" has been called, and five frames later "hidden" follows.
  StepFrames(fadeFrames - 5);
  EXPECT_EQ(calls, std::vector<std::string>{"shown"});
  StepFrames(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(PopupContainerTest, MissingCallbacksAreFine) {
  // The panel is already active from Build, so this also shows a panel that was never hidden.
  container.Show();
  StepFrames(fadeFrames);
  container.Hide();
  StepFrames(fadeFrames);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(PopupContainerTest, APanelStaysClickableWhileItFades) {
  engine::Button& button = MakeButton(panel, "btnOk");
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  container.HideImmediately();
  container.Show();
  // Two frames into the fade the alpha is still low, yet the button takes the click. Input does
  // not wait for the fade, so a handler may run before the panel is fully shown or after its hide
  // has begun.
  StepFrames(2);
  EXPECT_EQ(events().ClickObject(button.gameObject()), &button.gameObject());
  container.Hide();
  StepFrames(2);
  EXPECT_EQ(events().ClickObject(button.gameObject()), &button.gameObject());
  EXPECT_EQ(clicks, 2);
}

TEST_F(PopupContainerTest, EveryShowAndHideIsTracedWithTheScenePath) {
  test::PopupTraceRecorder trace;
  // The four calls follow each other without a frame between them, and each is traced. The
  // immediate forms use the same words as the fades, and stepping the fades to their end adds no
  // further events.
  container.Show();
  container.Hide();
  container.ShowImmediately();
  container.HideImmediately();
  StepFrames(fadeFrames);
  EXPECT_EQ(trace.CloseAndRead(),
            (std::vector<std::string>{"Canvas/popup show", "Canvas/popup hide", "Canvas/popup show",
                                      "Canvas/popup hide"}));
}

}  // namespace
