// When each wait resumes a routine: the frame (at 60 fps) and the step within the frame.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/routine/RoutineTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Routine;
using test::Journal;
using test::Probe;

// Starts one routine for each kind of wait and records the frame, or the place in the journal,
// where it resumes. The timing table counts from the Update that started the wait, and the journal
// tests also fix the order within a frame: Update, resumed routines, LateUpdate, Render, end of
// frame. Later tests cover conditions, nested routines and scene loads. Routines are written as
// free functions whose arguments are copied into their frames, so they do not depend on the
// short-lived callbacks that start them.
enum class Kind { kNextFrame, kScaled, kRealtime };

struct WaitCase {
  const char* name;
  Kind kind;
  float seconds;
  float timeScale;
  int framesLater;  // after the frame whose Update started the wait; -1: not within kHorizon
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

// Has to exceed the longest expected wait, which is 60 frames. The case that never resumes runs
// all of it.
constexpr int kHorizon = 150;

// At half speed a frame adds 1/120 s, so 0.1 s takes 12 frames. Real time goes on at scale 0, so
// 0.6 s takes 36. At double speed 0.05 s of real time still takes 3 frames, where scaled time
// would need only 2.
const WaitCase kWaitCases[] = {
    {"NextFrame", Kind::kNextFrame, 0.0f, 1.0f, 1},
    {"ZeroSeconds", Kind::kScaled, 0.0f, 1.0f, 1},
    {"NegativeSecondsActLikeZero", Kind::kScaled, -1.0f, 1.0f, 1},
    {"OneFrameExactly", Kind::kScaled, 1.0f / 60.0f, 1.0f, 1},
    {"TwoHundredths", Kind::kScaled, 0.02f, 1.0f, 2},
    {"ThreeFramesExactlyNeedsTolerance", Kind::kScaled, 0.05f, 1.0f, 3},
    {"OneSecond", Kind::kScaled, 1.0f, 1.0f, 60},
    {"ScaledAtHalfSpeed", Kind::kScaled, 0.1f, 0.5f, 12},
    {"ScaledUnderTimeScaleZero", Kind::kScaled, 0.6f, 0.0f, -1},
    {"NextFrameUnderTimeScaleZero", Kind::kNextFrame, 0.0f, 0.0f, 1},
    {"RealtimeUnderTimeScaleZero", Kind::kRealtime, 0.6f, 0.0f, 36},
    {"RealtimeIgnoresDoubleSpeed", Kind::kRealtime, 0.05f, 2.0f, 3},
    {"RealtimeTwoHundredths", Kind::kRealtime, 0.02f, 1.0f, 2},
};

// The frame number is written only after the wait, so -1 means that the routine has not been
// resumed.
Routine WaitOnce(WaitCase wait, int64_t* resumedAt) {
  switch (wait.kind) {
    case Kind::kNextFrame:
      co_await engine::NextFrame();
      break;
    case Kind::kScaled:
      co_await engine::WaitForSeconds(wait.seconds);
      break;
    case Kind::kRealtime:
      co_await engine::WaitForSecondsRealtime(wait.seconds);
      break;
  }
  *resumedAt = engine::Time::frameCount();
}

class RoutineWaitFrames : public test::EngineTest,
                          public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitFrames, ResumesOnTheFirstFrameTheWaitIsOver) {
  const WaitCase& wait = GetParam();
  world.clock().SetTimeScale(wait.timeScale);
  StepFrames(3);  // some history, so the wait does not start at time 0
  Probe* probe = test::MakeProbe("Waiter");
  int64_t startedAt = -1;
  int64_t resumedAt = -1;
  // Update comes before routines are resumed in the same frame. A result of 1 for NextFrame
  // therefore shows that this frame's own resume step left the new wait alone.
  probe->onNextUpdate = [&](Probe& p) {
    startedAt = frame();
    p.handle = p.StartRoutine(WaitOnce(wait, &resumedAt));
  };
  for (int i = 0; i < kHorizon && resumedAt < 0; ++i) StepFrames(1);

  ASSERT_GT(startedAt, 0);
  if (wait.framesLater < 0) {
    EXPECT_EQ(resumedAt, -1);
    // Not resumed is not enough: the routine has to be still waiting, not dropped.
    EXPECT_TRUE(probe->handle.IsRunning());
  } else {
    EXPECT_EQ(resumedAt - startedAt, wait.framesLater);
    EXPECT_FALSE(probe->handle.IsRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitFrames, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RoutineWaitTest : public test::EngineTest {
 protected:
  Journal journal;
  Probe* probe = nullptr;

  void SetUp() override {
    // Adds a Render line for every frame stepped, so the expected lists contain it even in tests
    // that turn the hook notes off.
    world.AddSystem<test::RenderNotes>(journal);
    probe = test::MakeProbe("Probe");
    probe->journal = &journal;
    probe->noteHooks = true;
  }
  void StartInNextUpdate(std::function<Routine()> make) {
    // Takes a function and not a finished routine, so the routine is created and started inside
    // Update. The callback is destroyed after this one run, so a routine must not rely on anything
    // it captured.
    probe->onNextUpdate = [make = std::move(make)](Probe& p) { p.handle = p.StartRoutine(make()); };
  }
};

Routine FrameThenEndOfFrame(Journal* journal) {
  journal->Note("started");
  // Made during Update, so the end of the same frame is still ahead and resumes it there.
  co_await engine::WaitForEndOfFrame();
  journal->Note("end of frame");
  // Made after rendering in frame 1, so it resumes in frame 2.
  co_await engine::NextFrame();
  journal->Note("next frame");
  co_await engine::WaitForEndOfFrame();
  journal->Note("end of frame");
}

TEST_F(RoutineWaitTest, EachWaitResumesAtItsStepOfTheFrame) {
  StartInNextUpdate([&] { return FrameThenEndOfFrame(&journal); });
  StepFrames(2);
  const std::vector<std::string> expected = {
      "1 Update",       "1 started",    "1 LateUpdate",   "1 Render",
      "1 end of frame",                  // after rendering, in the same frame it was made in
      "2 Update",       "2 next frame",  // step 4: after Update, before LateUpdate
      "2 LateUpdate",   "2 Render",     "2 end of frame",
  };
  EXPECT_EQ(journal.lines, expected);
}

Routine LoopOn(Kind kind, Journal* journal, const char* label) {
  for (;;) {
    if (kind == Kind::kNextFrame) {
      co_await engine::NextFrame();
    } else {
      // A wait of zero seconds still gives up the rest of the frame. If it completed at once, this
      // loop would never return.
      co_await engine::WaitForSeconds(0.0f);
    }
    journal->Note(label);
  }
}

Routine EndOfFrameLoop(Journal* journal) {
  for (;;) {
    // Made again at the end of the frame. It has to wait for the next frame's end, or the current
    // frame would never finish.
    co_await engine::WaitForEndOfFrame();
    journal->Note("eof");
  }
}

TEST_F(RoutineWaitTest, WaitsMadeWhileResumingAreForTheNextFrame) {
  probe->noteHooks = false;
  // The three loops start in frame 0. The first two share one resume step and keep their start
  // order, while the third resumes after Render.
  probe->StartRoutine(LoopOn(Kind::kNextFrame, &journal, "next"));
  probe->StartRoutine(LoopOn(Kind::kScaled, &journal, "zero"));
  probe->StartRoutine(EndOfFrameLoop(&journal));
  StepFrames(3);
  const std::vector<std::string> expected = {
      "1 next",   "1 zero", "1 Render", "1 eof",  "2 next",   "2 zero",
      "2 Render", "2 eof",  "3 next",   "3 zero", "3 Render", "3 eof",
  };
  EXPECT_EQ(journal.lines, expected);
}

Routine StartAnotherThenWait(Probe* probe, Journal* journal) {
  co_await engine::NextFrame();
  journal->Note("outer");
  // Starts an independent routine instead of awaiting it, so it lives on after this body ends.
  probe->StartRoutine(LoopOn(Kind::kNextFrame, journal, "inner"));
}

TEST_F(RoutineWaitTest, RoutineStartedWhileResumingWaitsForTheNextFrame) {
  probe->noteHooks = false;
  probe->StartRoutine(StartAnotherThenWait(probe, &journal));
  // The inner routine makes its first wait during frame 1's resume step and is not picked up by
  // that same pass, so its first line is in frame 2.
  StepFrames(3);
  const std::vector<std::string> expected = {"1 outer",  "1 Render", "2 inner",
                                             "2 Render", "3 inner",  "3 Render"};
  EXPECT_EQ(journal.lines, expected);
}

struct ConditionCase {
  const char* name;
  bool until;  // WaitUntil(flag) or WaitWhile(!flag)
};
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// The lambdas copy the pointers, not the values, so they see later changes to the test's flag. The
// WaitWhile branch negates the flag, so both cases resume once it is true.
Routine WaitForFlag(bool until, const bool* flag, int* checks, Journal* journal) {
  if (until) {
    co_await engine::WaitUntil([=] {
      ++*checks;
      return *flag;
    });
  } else {
    co_await engine::WaitWhile([=] {
      ++*checks;
      return !*flag;
    });
  }
  journal->Note("condition met");
}

class RoutineCondition : public test::EngineTest,
                         public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(RoutineCondition, ChecksFromTheNextFrameOnAndResumesAfterThatFramesUpdate) {
  Journal journal;
  Probe* starter = test::MakeProbe("Starter");
  Probe* setter = test::MakeProbe("Setter");
  setter->journal = &journal;
  bool flag = true;  // already met when the wait is made: still not checked in that frame
  int checks = 0;
  starter->onNextUpdate = [&](Probe& p) {
    p.handle = p.StartRoutine(WaitForFlag(GetParam().until, &flag, &checks, &journal));
    // Cleared in the same Update that made the wait. A check at the moment of waiting would have
    // seen true and ended the wait at once.
    flag = false;
  };
  StepFrames(1);
  // Covers the whole first frame: neither the start nor that frame's resume step calls the
  // condition.
  EXPECT_EQ(checks, 0);
  StepFrames(3);
  EXPECT_EQ(checks, 3);  // frames 2, 3 and 4
  EXPECT_TRUE(starter->handle.IsRunning());

  // Set from an Update: the routine sees it in that same frame's step 4.
  setter->onNextUpdate = [&](Probe&) { flag = true; };
  StepFrames(1);
  // The check in frame 5 both sees the flag and resumes the routine, with no extra frame between
  // them.
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"5 condition met"});
  EXPECT_FALSE(starter->handle.IsRunning());
  StepFrames(2);
  EXPECT_EQ(checks, 4);  // the condition is dropped once met
}

INSTANTIATE_TEST_SUITE_P(Conditions, RoutineCondition,
                         ::testing::Values(ConditionCase{"WaitUntil", true},
                                           ConditionCase{"WaitWhile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Nested routines ---------------------------------------------------------------------

Routine Grandchild(Journal* journal) {
  journal->Note("grandchild");
  co_await engine::NextFrame();
  journal->Note("grandchild end");
}

Routine Child(Journal* journal) {
  journal->Note("child start");
  co_await engine::NextFrame();
  journal->Note("child mid");
  // Made in frame 1, so 0.02 s is over in frame 3.
  co_await engine::WaitForSeconds(0.02f);
  // The nested body starts in the step that reaches this line, so "grandchild" is also in frame 3.
  co_await Grandchild(journal);
  journal->Note("child end");
}

Routine Immediate(Journal* journal) {
  journal->Note("immediate");
  // Makes this a coroutine although it has no wait. Awaiting it costs no frame, so the parent goes
  // on in the same step.
  co_return;
}

Routine Parent(Journal* journal) {
  journal->Note("parent start");
  co_await Child(journal);
  journal->Note("parent after child");
  co_await Immediate(journal);
  journal->Note("parent end");
}

TEST_F(RoutineWaitTest, NestedRoutineRunsToItsEndThenTheOuterOneContinues) {
  probe->noteHooks = false;
  // Runs the parent and the child up to the child's first wait before returning, hence the two
  // lines with frame number 0.
  const engine::RoutineHandle handle = probe->StartRoutine(Parent(&journal));
  // The whole chain is one running routine until the outer body ends.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(handle.IsRunning()) << "frame " << frame();
    StepFrames(1);
  }
  // The chain ends in frame 4, and this fifth frame shows that nothing follows but Render.
  StepFrames(1);
  const std::vector<std::string> expected = {
      "0 parent start", "0 child start", "1 child mid",      "1 Render",    "2 Render",
      "3 grandchild",   "3 Render",      "4 grandchild end", "4 child end", "4 parent after child",
      "4 immediate",    "4 parent end",  "4 Render",         "5 Render",
  };
  EXPECT_EQ(journal.lines, expected);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

// ---- Scene loads -------------------------------------------------------------------------

struct LoadCase {
  const char* name;
  const char* scene;
  bool failed;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

Routine AwaitLoad(engine::AsyncOperationPtr op, int64_t* resumedAt, bool* sawDone,
                  bool* sawObject) {
  // Resumes after a failed load as well, so the code after it has to look at the operation for the
  // outcome.
  co_await op;
  *resumedAt = engine::Time::frameCount();
  *sawDone = op->isDone();
  *sawObject = engine::GameObject::Find("BuiltByExtra") != nullptr;
}

class RoutineAwaitLoad : public test::EngineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RoutineAwaitLoad, ResumesInTheFrameAfterTheLoadIsCarriedOut) {
  test::LogCapture log;
  // Only "Extra" is registered, so the name "Nowhere" takes the failure path.
  world.RegisterScene("Extra", [](engine::Scene&) { engine::GameObject::Create("BuiltByExtra"); });
  Probe* probe = test::MakeProbe("Loader");
  engine::AsyncOperationPtr op;
  int64_t startedAt = -1, resumedAt = -1;
  bool sawDone = false, sawObject = false;
  probe->onNextUpdate = [&](Probe& p) {
    startedAt = frame();
    // Additive, so that the object running the awaiting routine is kept through the load.
    op = world.LoadSceneAsync(GetParam().scene, engine::LoadSceneMode::Additive);
    p.StartRoutine(AwaitLoad(op, &resumedAt, &sawDone, &sawObject));
  };
  StepFrames(4);
  EXPECT_EQ(resumedAt - startedAt, 1);  // the load itself runs at the end of the start frame
  // Checked in both cases: a failed load also counts as done, otherwise its routine would wait for
  // ever.
  EXPECT_TRUE(sawDone);
  EXPECT_EQ(op->failed(), GetParam().failed);
  // The object built by the scene is already findable when the routine resumes, and absent after a
  // failure.
  EXPECT_EQ(sawObject, !GetParam().failed);
  EXPECT_EQ(log.Contains("no scene is registered"), GetParam().failed);
}

INSTANTIATE_TEST_SUITE_P(Loads, RoutineAwaitLoad,
                         ::testing::Values(LoadCase{"KnownScene", "Extra", false},
                                           LoadCase{"UnknownScene", "Nowhere", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineWaitTest, AwaitingAFinishedOperationStillTakesAFrame) {
  world.RegisterScene("Extra", [](engine::Scene&) {});
  engine::AsyncOperationPtr op = world.LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
  // Carries the load out in frame 1, before any routine awaits it.
  StepFrames(1);
  ASSERT_TRUE(op->isDone());
  int64_t resumedAt = -1;
  bool sawDone = false, sawObject = false;
  probe->StartRoutine(AwaitLoad(op, &resumedAt, &sawDone, &sawObject));
  // StartRoutine returned without running past the await, although the operation was already done.
  EXPECT_EQ(resumedAt, -1);
  StepFrames(1);
  // Started in frame 1, resumed in frame 2, the same one-frame distance as for a load still
  // pending.
  EXPECT_EQ(resumedAt, 2);
}

}  // namespace
