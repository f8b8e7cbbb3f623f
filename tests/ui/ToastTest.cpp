// Toast: the short note after a rewarded video that gave nothing. It fades in, stays, fades out
// and hides on unscaled time, a new note restarts the time, it never takes a tap, every note is
// traced, and the reply of a video picks the note from why nothing was given.

#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"
#include "tests/ui/PopupTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::Toast;

// Frames of 1/60 s, written out so a changed constant shows up here.
constexpr int kFrames0_15s = 9;
constexpr int kFramesToFadeOut = 105;  // 0.15 s in and 1.6 s up
constexpr int kFrames0_3s = 18;

class ToastTest : public test::PopupTest {
 protected:
  Toast& toast = Toast::Build(root(), "Toast");
  engine::GameObject& panel = toast.container->gameObject();
  float alpha() const { return toast.container->alpha(); }
};

TEST_F(ToastTest, FadesInStaysThenFadesOutAndHidesEvenWhileTheGameIsPaused) {
  world.clock().SetTimeScale(0.0f);
  EXPECT_FALSE(toast.IsShowing());
  EXPECT_EQ(Toast::Instance(), &toast);
  Toast::Instance()->Show(Toast::kNoReward);
  EXPECT_TRUE(toast.IsShowing());
  EXPECT_EQ(toast.txtToast->text(), "No reward");
  StepFrames(kFrames0_15s);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  StepFrames(kFramesToFadeOut - kFrames0_15s);
  EXPECT_FLOAT_EQ(alpha(), 1.0f) << "gone before it could be read";
  StepFrames(kFrames0_3s + 1);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_FALSE(toast.IsShowing());
}

TEST_F(ToastTest, ANewNoteReplacesTheOneShowingAndStartsItsTimeAgain) {
  toast.Show(Toast::kNoReward);
  StepFrames(kFramesToFadeOut - 10);
  toast.Show(Toast::kVideoUnavailable);
  EXPECT_EQ(toast.txtToast->text(), "Video unavailable");
  StepFrames(kFramesToFadeOut - 10);
  EXPECT_TRUE(toast.IsShowing());
  EXPECT_FLOAT_EQ(alpha(), 1.0f) << "the first note's fade out ran on the second";
  StepFrames(30);
  EXPECT_FALSE(toast.IsShowing());
}

TEST_F(ToastTest, ATapOnTheNoteReachesTheButtonUnderIt) {
  engine::Button& button = MakeButton(root(), "btnUnder", {0.0f, 0.0f}, {1080.0f, 1920.0f});
  toast.gameObject().SetSiblingIndex(static_cast<int>(root().childCount()) - 1);
  toast.Show(Toast::kNoReward);
  StepFrames(kFrames0_15s);
  EXPECT_EQ(events().RaycastAt(At({0.0f, 0.0f})), &button.gameObject());
}

TEST_F(ToastTest, EveryNoteIsTracedAndABareToastOnlyTracesAndWarns) {
  test::TraceCapture trace;
  toast.Show(Toast::kNoReward);
  test::LogCapture log;
  auto* bare = engine::GameObject::Create("BareToast")->AddComponent<Toast>();
  bare->Show(Toast::kVideoUnavailable);
  EXPECT_EQ(trace.Events("toast"),
            (std::vector<std::string>{R"({"ev":"toast","text":"No reward"})",
                                      R"({"ev":"toast","text":"Video unavailable"})"}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].tag, "Toast");
}

}  // namespace
