// Timed calls by name: when they fire, how cancelling and repeating work, and that they never
// reach a destroyed component.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/routine/RoutineTestSupport.h"

#include "platform/core/World.h"
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using test::Journal;
using test::Probe;

// Schedules named calls on one probe, steps the world at 60 frames a second and compares the
// journal, or captured frame numbers, with the frames expected. Calls made directly from a test
// body are made before the first frame, in frame 0, while those made through onNextUpdate start
// inside a running frame's Update. Both count their delay from the frame they were made in. The
// two parameterised fixtures reuse this one for the delay table and for the two ways of destroying
// the probe.
class InvokeTest : public test::EngineTest {
 protected:
  Journal journal;
  Probe* probe = nullptr;

  void SetUp() override {
    probe = test::MakeProbe("Probe");
    probe->journal = &journal;
  }
  std::function<void()> Note(const std::string& what) {
    // The frame number is added when the callback runs, not when it is made, so one callback can
    // produce lines for several frames. It captures the fixture, whose journal has to outlive the
    // pending call.
    return [this, what] { journal.Note(what); };
  }
};

struct DelayCase {
  // Also becomes the test's name suffix, so it has to be unique in the table and limited to
  // letters, digits and underscores.
  const char* name;
  float seconds;
  float timeScale;
  int framesLater;  // -1: not within 60 frames
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DelayCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << c.name;
}

class InvokeDelay : public InvokeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelay, FiresOnTheFirstFrameTheDelayHasPassed) {
  const DelayCase& delay = GetParam();
  world.clock().SetTimeScale(delay.timeScale);
  // Gives the clock some history, so that the delay is measured from the current time and not from
  // zero.
  StepFrames(2);
  int64_t madeAt = -1, firedAt = -1;
  // Making the call inside Update fixes the frame it counts from. A zero delay still gives a
  // difference of 1, so the call does not fire in the frame that made it.
  probe->onNextUpdate = [&](Probe& p) {
    madeAt = frame();
    p.Invoke("go", delay.seconds, [&] { firedAt = frame(); });
  };
  // Stops as soon as the call fires. The case that must not fire uses up all 60 frames and then
  // has to be still pending.
  for (int i = 0; i < 60 && firedAt < 0; ++i) StepFrames(1);
  ASSERT_GT(madeAt, 0);
  if (delay.framesLater < 0) {
    EXPECT_EQ(firedAt, -1);
    EXPECT_TRUE(probe->IsInvoking("go"));
  } else {
    EXPECT_EQ(firedAt - madeAt, delay.framesLater);
    EXPECT_FALSE(probe->IsInvoking("go"));
  }
}

// With frames of 1/60 s, 0.02 s is not over after one frame (0.0167) but is after two (0.0333). At
// half speed each frame adds 1/120 s, so 0.05 s takes 6. As a float, 0.05 lies slightly above
// 3/60, so an exact comparison could slip to a fourth frame.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelay,
                         ::testing::Values(DelayCase{"Zero", 0.0f, 1.0f, 1},
                                           DelayCase{"Negative", -2.0f, 1.0f, 1},
                                           DelayCase{"OneFrame", 1.0f / 60.0f, 1.0f, 1},
                                           DelayCase{"TwoHundredths", 0.02f, 1.0f, 2},
                                           DelayCase{"ThreeFramesExactly", 0.05f, 1.0f, 3},
                                           DelayCase{"HalfSecond", 0.5f, 1.0f, 30},
                                           DelayCase{"HalfSpeed", 0.05f, 0.5f, 6},
                                           DelayCase{"ZeroUnderTimeScaleZero", 0.0f, 0.0f, 1},
                                           DelayCase{"TimeScaleZero", 0.1f, 0.0f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no end of its own and no sentinel, so destroying its suspended frame after the test writes
// to nothing.
engine::Routine NoteEachFrame(Journal* journal) {
  for (;;) {
    co_await engine::NextFrame();
    journal->Note("routine");
  }
}

TEST_F(InvokeTest, FiresAfterRoutinesAndBeforeLateUpdate) {
  probe->noteHooks = true;
  // Runs at once up to its first wait, so its first note comes when frame 1 resumes it.
  probe->StartRoutine(NoteEachFrame(&journal));
  probe->Invoke("call", 0.0f, Note("invoke"));
  StepFrames(1);
  const std::vector<std::string> expected = {"1 Update", "1 routine", "1 invoke", "1 LateUpdate"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(InvokeTest, CallsDueTogetherFireInDueOrderThenSchedulingOrder) {
  // Scheduled first but due last, so the order of the Invoke calls alone cannot give the expected
  // result.
  probe->Invoke("late", 0.03f, Note("late"));
  probe->Invoke("early", 0.01f, Note("early"));
  probe->Invoke("tie", 0.02f, Note("tie 1"));
  probe->Invoke("tie", 0.02f, Note("tie 2"));
  StepFrames(1);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"1 early"});
  StepFrames(1);
  // Frame 2 ends at 0.0333 s, which passes 0.02 and 0.03 together. The earlier due time goes
  // first, and the two ties keep the order in which they were made.
  const std::vector<std::string> expected = {"1 early", "2 tie 1", "2 tie 2", "2 late"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(InvokeTest, CancelByNameDropsEveryCallOfThatNameOnThisComponentOnly) {
  Probe* other = test::MakeProbe("Other");
  probe->Invoke("a", 0.1f, Note("a 1"));
  probe->Invoke("a", 0.2f, Note("a 2"));
  probe->Invoke("b", 0.1f, Note("b"));
  other->Invoke("a", 0.1f, Note("other a"));
  EXPECT_TRUE(probe->IsInvoking("a"));
  EXPECT_FALSE(probe->IsInvoking("c"));

  probe->CancelInvoke("a");
  EXPECT_FALSE(probe->IsInvoking("a"));
  EXPECT_TRUE(probe->IsInvoking("b"));
  EXPECT_TRUE(other->IsInvoking("a"));
  // Long enough for the 0.2 s call, due in frame 12, to show up if the cancel had dropped only the
  // first "a".
  AdvanceSeconds(0.5);
  const std::vector<std::string> expected = {"6 b", "6 other a"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(InvokeTest, CancelAllDropsOnlyThisComponentsCalls) {
  Probe* other = test::MakeProbe("Other");
  probe->Invoke("a", 0.0f, Note("a"));
  probe->InvokeRepeating("r", 0.0f, 0.1f, Note("r"));
  other->Invoke("a", 0.0f, Note("other a"));
  probe->CancelInvoke();
  EXPECT_FALSE(probe->IsInvoking("a"));
  EXPECT_FALSE(probe->IsInvoking("r"));
  // The repeat interval is 6 frames, so ten frames would expose a repeat that had lost only its
  // first call.
  StepFrames(10);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"1 other a"});
}

TEST_F(InvokeTest, RepeatingKeepsItsBeatUntilCancelledFromInsideItsCall) {
  int calls = 0;
  probe->onNextUpdate = [&](Probe& p) {
    p.InvokeRepeating("tick", 0.05f, 0.1f, [&] {
      journal.Note("tick");
      // A repeating call stays pending while it runs, unlike a one-shot.
      EXPECT_TRUE(probe->IsInvoking("tick"));
      // Cancels the call whose callback is still executing, so the callback has to stay alive
      // until it returns. A fourth beat would fall in frame 22, well inside the 40 frames stepped.
      if (++calls == 3) probe->CancelInvoke("tick");
    });
  };
  StepFrames(40);
  // Made in frame 1: first after 3 frames, then every 6.
  const std::vector<std::string> expected = {"4 tick", "10 tick", "16 tick"};
  EXPECT_EQ(journal.lines, expected);
  EXPECT_FALSE(probe->IsInvoking("tick"));
}

TEST_F(InvokeTest, RepeatingBeatBetweenFramesDoesNotDrift) {
  // Due at 0.025, 0.05, 0.075, 0.1: frames 2, 3, 5 and 6 (counting from the frame's end time
  // instead would give 2, 4, 6).
  probe->InvokeRepeating("beat", 0.025f, 0.025f, Note("beat"));
  // Each due time is the previous due time plus the interval. Frame 2 ends at 0.0333 s, and adding
  // 0.025 to that would give 0.0583, which is frame 4 instead of 3.
  StepFrames(6);
  const std::vector<std::string> expected = {"2 beat", "3 beat", "5 beat", "6 beat"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(InvokeTest, RepeatFasterThanTheFrameRateFiresOncePerFrame) {
  // About 16 beats pass in each frame. The missed ones are skipped, not made up in a burst.
  probe->InvokeRepeating("fast", 0.0f, 0.001f, Note("fast"));
  StepFrames(3);
  const std::vector<std::string> expected = {"1 fast", "2 fast", "3 fast"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(InvokeTest, RepeatRateOfZeroIsRefusedWithAnError) {
  // Has to exist before the refused call, because the error is logged while it is in scope.
  test::LogCapture log;
  probe->InvokeRepeating("never", 0.0f, 0.0f, Note("never"));
  StepFrames(2);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(probe->IsInvoking("never"));
  // An assertion that ends the test, since the next lines index the first entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_NE(log.lines[0].message.find("'never'"), std::string::npos);
}

TEST_F(InvokeTest, OneShotIsNoLongerInvokingDuringItsOwnCall) {
  // Starts as true, so the later false can come only from the callback having run.
  bool invokingInside = true;
  probe->Invoke("once", 0.0f, [&] {
    invokingInside = probe->IsInvoking("once");
    // Made while firing: waits for the next frame like any other.
    probe->Invoke("again", 0.0f, Note("again"));
  });
  StepFrames(1);
  EXPECT_FALSE(invokingInside);
  // Had the new zero-delay call joined the pass that was firing, "1 again" would already be here.
  EXPECT_TRUE(journal.lines.empty());
  StepFrames(1);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"2 again"});
}

TEST_F(InvokeTest, KeepsFiringWhileTheComponentIsDisabled) {
  probe->SetEnabled(false);
  probe->InvokeRepeating("tick", 0.0f, 1.0f / 60.0f, Note("tick"));
  StepFrames(2);
  const std::vector<std::string> expected = {"1 tick", "2 tick"};
  EXPECT_EQ(journal.lines, expected);
}

struct DestroyCase {
  const char* name;
  bool wholeObject;
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
  *os << c.name;
}

class InvokeDestroyed : public InvokeTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(InvokeDestroyed, NeverFiresForADestroyedComponent) {
  int fired = 0;
  // Due in frame 3, after the destroy has taken effect, so it has to be dropped without firing
  // once.
  probe->Invoke("later", 0.05f, [&] { ++fired; });
  probe->InvokeRepeating("tick", 0.0f, 1.0f / 60.0f, [&] { ++fired; });
  StepFrames(1);
  ASSERT_EQ(fired, 1);
  if (GetParam().wholeObject) {
    engine::Destroy(&probe->gameObject());
  } else {
    engine::Destroy(probe);
  }
  StepFrames(1);  // still there for this frame's step 5
  EXPECT_EQ(fired, 2);
  StepFrames(5);
  EXPECT_EQ(fired, 2);
  // The calls have to be removed from the queue, not just skipped when they come due.
  EXPECT_EQ(world.routines().invokes().pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Destroys, InvokeDestroyed,
                         ::testing::Values(DestroyCase{"Component", false},
                                           DestroyCase{"Object", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
