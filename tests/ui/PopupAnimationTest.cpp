// PopupAnimation: the dialog that springs up over a dimming mask, its busy flag that drops
// requests made during a transition, the mask catching taps only while shown, and its trace.

#include "tests/ui/PopupTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/PopupAnimation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::PopupAnimation;

// Checks a dialog and its mask frame by frame: scaling takes 18 frames and the mask fade 12. On a
// show both start together, so the transition ends with the scaling; on a hide the mask starts to
// clear only after the dialog is gone, though the busy flag drops and the callback runs at frame
// 18. A button behind the popup serves as a probe for whether the mask catches taps. The
// parameterised suite builds on the same fixture to send a second request halfway through a first
// one.
class PopupAnimationTest : public test::PopupTest {
 protected:
  // A button on the screen behind the popup, built first so the popup lies on top of it.
  engine::Button& behind = MakeButton(root(), "btnBehind");
  PopupAnimation& popup = PopupAnimation::Build(root(), "popup");
  engine::CanvasGroup& mask = *popup.maskPanel;
  engine::GameObject& dialog = popup.popupPanel->gameObject();
  const int scaleFrames = test::kFrames0_3s;
  const int fadeFrames = test::kFrames0_2s;

  float DialogScale() const { return dialog.transform().localScale().x; }
  void Open() {
    popup.ShowAnimation();
    StepFrames(scaleFrames);
    // A fatal assertion leaves only this helper, so a test that calls Open carries on after a
    // failure here.
    ASSERT_FALSE(popup.IsAnimating());
  }
  // The click is aimed at the button behind, and the object that took it comes back. Any other
  // result means that something on top caught the tap.
  bool TapReachesTheScreenBehind() {
    return events().ClickObject(behind.gameObject()) == &behind.gameObject();
  }
};

TEST_F(PopupAnimationTest, StartsHiddenWithAClearMaskThatLetsTapsThrough) {
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_FLOAT_EQ(mask.alpha(), 0.0f);
  EXPECT_FALSE(mask.blocksRaycasts());
  // The mask's object is active even when clear, so it is the raycast flag, not the active state,
  // that lets taps pass.
  EXPECT_TRUE(mask.gameObject().activeSelf());
  EXPECT_FALSE(popup.IsAnimating());
  EXPECT_TRUE(TapReachesTheScreenBehind());
}

TEST_F(PopupAnimationTest, ShowFadesTheMaskAndSpringsTheDialogUpFromTheSmallSize) {
  // Set to a value other than the 0.3 that the hide tests end on, so the starting scale below
  // proves that the field is read when the show begins.
  popup.SMALL_SIZE = glm::vec3(0.5f);
  int calls = 0;
  popup.ShowAnimation([&] { ++calls; });
  EXPECT_TRUE(popup.IsAnimating());
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_TRUE(mask.blocksRaycasts());
  EXPECT_FLOAT_EQ(DialogScale(), 0.5f);
  EXPECT_FLOAT_EQ(mask.alpha(), 0.0f);

  // 11 of the 12 fade frames, so the mask must still be short of full.
  StepFrames(fadeFrames - 1);
  EXPECT_LT(mask.alpha(), 1.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(mask.alpha(), 1.0f) << "the mask fade takes 0.2 s";

  // Out-back overshoots full size before it settles.
  float largest = DialogScale();
  // Runs i from 12 to 16, five steps that bring the total to 17 frames. The 18th is stepped
  // separately below, since the dialog must still be busy just before it.
  for (int i = fadeFrames; i < scaleFrames - 1; ++i) {
    StepFrames(1);
    largest = std::max(largest, DialogScale());
  }
  EXPECT_GT(largest, 1.02f) << "no out-back overshoot";
  EXPECT_TRUE(popup.IsAnimating());
  EXPECT_EQ(calls, 0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(DialogScale(), 1.0f);
  EXPECT_FALSE(popup.IsAnimating());
  EXPECT_EQ(calls, 1) << "called back when the dialog reaches full size";
  StepFrames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(PopupAnimationTest, HideShrinksTheDialogThenClearsTheMaskAfterIt) {
  Open();
  int calls = 0;
  std::vector<float> scales;
  // The checks inside run at the moment of the callback, when the dialog is already off and taps
  // already pass. With the flag clear, a callback can ask for the next transition at once.
  popup.HideAnimation([&] {
    ++calls;
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_FALSE(mask.blocksRaycasts());
    EXPECT_FALSE(popup.IsAnimating()) << "the flag is clear when the callback runs";
  });
  EXPECT_TRUE(popup.IsAnimating());
  // Records the first 17 frames; the front entry catches the swell and the back one the nearly
  // finished shrink.
  for (int i = 0; i < scaleFrames - 1; ++i) {
    StepFrames(1);
    scales.push_back(DialogScale());
  }
  EXPECT_GT(scales.front(), 1.0f) << "in-back first swells a little";
  EXPECT_LT(scales.back(), 0.5f);
  EXPECT_FLOAT_EQ(mask.alpha(), 1.0f) << "the mask waits for the dialog";
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(TapReachesTheScreenBehind()) << "the mask still catches taps";

  // Frame 18 ends the scaling at the small size, 0.3. The mask needs 12 more, so a hide takes 30
  // frames until the screen is clear.
  StepFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(DialogScale(), 0.3f);
  EXPECT_FLOAT_EQ(mask.alpha(), 1.0f) << "the mask fade only starts now";
  StepFrames(fadeFrames);
  EXPECT_FLOAT_EQ(mask.alpha(), 0.0f);
  EXPECT_TRUE(mask.gameObject().activeSelf()) << "the mask's object stays on at alpha 0";
  EXPECT_TRUE(TapReachesTheScreenBehind());
}

TEST_F(PopupAnimationTest, TheMaskCatchesTapsWhileTheDialogIsShown) {
  EXPECT_TRUE(TapReachesTheScreenBehind());
  popup.ShowAnimation();
  EXPECT_FALSE(TapReachesTheScreenBehind());
  StepFrames(scaleFrames);
  EXPECT_FALSE(TapReachesTheScreenBehind());
}

// Requests during a transition are dropped whole, callbacks included.
struct IgnoredRequest {
  const char* name;
  bool duringShow;  // otherwise during a hide
  bool askShow;     // otherwise ask for a hide
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of raw
// bytes.
void PrintTo(const IgnoredRequest& request, std::ostream* out) {
  *out << request.name;
}

class PopupAnimationBusyTest : public PopupAnimationTest,
                               public ::testing::WithParamInterface<IgnoredRequest> {};

TEST_P(PopupAnimationBusyTest, ARequestDuringATransitionIsIgnored) {
  const IgnoredRequest& request = GetParam();
  // The hide cases need an open dialog first. The recorder starts after that, so the opening show
  // is not counted and one event is expected in all four cases.
  if (!request.duringShow) Open();
  test::PopupTraceRecorder trace;
  std::vector<std::string> calls;
  auto first = [&] { calls.push_back("first"); };
  if (request.duringShow)
    popup.ShowAnimation(first);
  else
    popup.HideAnimation(first);
  // 9 of 18 frames, well inside the first transition.
  StepFrames(scaleFrames / 2);

  auto second = [&] { calls.push_back("second"); };
  if (request.askShow)
    popup.ShowAnimation(second);
  else
    popup.HideAnimation(second);
  // 40 frames are enough for the first transition to end and for a second one, had it been
  // accepted, to run and call back as well.
  StepFrames(scaleFrames + fadeFrames + 10);

  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(dialog.activeSelf(), request.duringShow) << "the first transition's end state holds";
  EXPECT_FLOAT_EQ(DialogScale(), request.duringShow ? 1.0f : 0.3f);
  EXPECT_EQ(trace.CloseAndRead().size(), 1u) << "an ignored request is not traced";
}

INSTANTIATE_TEST_SUITE_P(Requests, PopupAnimationBusyTest,
                         ::testing::Values(IgnoredRequest{"HideDuringShow", true, false},
                                           IgnoredRequest{"ShowDuringShow", true, true},
                                           IgnoredRequest{"HideDuringHide", false, false},
                                           IgnoredRequest{"ShowDuringHide", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupAnimationTest, AcceptsRequestsAgainOnceATransitionEnds) {
  std::vector<std::string> calls;
  for (int round = 0; round < 2; ++round) {
    popup.ShowAnimation([&] { calls.push_back("shown"); });
    // Only the scaling is waited for. The second round's show therefore comes while the mask has
    // barely begun to clear, and it must still be accepted.
    StepFrames(scaleFrames);
    popup.HideAnimation([&] { calls.push_back("hidden"); });
    StepFrames(scaleFrames);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden", "shown", "hidden"}));
}

TEST_F(PopupAnimationTest, AcceptedShowsAndHidesAreTracedWithTheScenePath) {
  test::PopupTraceRecorder trace;
  popup.ShowAnimation();
  StepFrames(scaleFrames);
  popup.HideAnimation();
  StepFrames(scaleFrames);
  EXPECT_EQ(trace.CloseAndRead(),
            (std::vector<std::string>{"Canvas/popup show", "Canvas/popup hide"}));
}

}  // namespace
