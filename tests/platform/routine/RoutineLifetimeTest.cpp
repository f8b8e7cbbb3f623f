// When routines stop, what happens to their frames, and what their handles say afterwards.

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

using engine::Routine;
using engine::RoutineHandle;
using test::Journal;
using test::Probe;

using RoutineLifetimeTest = test::RoutineTest;

// ---- Stopped from outside ----------------------------------------------------------------

enum class Action {
  kDeactivateSelf,
  // Acts one level above the probe's object, to check that the effect reaches routines on its
  // children. kDestroyParent does the same for destroying.
  kDeactivateParent,
  kDestroyObject,
  kDestroyComponent,
  kDestroyParent,
  kStopRoutine,
  kStopAllRoutines,
};

struct StopCase {
  // Used as the test's name suffix, so letters and digits only, and unique.
  const char* name;
  Action action;
  int resumesAfter;  // resumes still seen after the action: a destroy waits for the frame's end
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

// Deactivating and stopping act within the call, so no resume follows. The three destroys let the
// next frame resume the routine once more.
const StopCase kStopCases[] = {
    {"DeactivateOwnObject", Action::kDeactivateSelf, 0},
    {"DeactivateParent", Action::kDeactivateParent, 0},
    {"DestroyObject", Action::kDestroyObject, 1},
    {"DestroyComponent", Action::kDestroyComponent, 1},
    {"DestroyParent", Action::kDestroyParent, 1},
    {"StopRoutine", Action::kStopRoutine, 0},
    {"StopAllRoutines", Action::kStopAllRoutines, 0},
};

class RoutineStops : public RoutineLifetimeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, StopsForGoodAndDestroysItsFrame) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  Probe* probe = test::MakeProbe("Child", parent);
  // The counter belongs to the fixture, not to the test body, because a routine still suspended at
  // the end is destroyed in TearDown, after the body's locals are gone.
  const RoutineHandle handle =
      probe->StartRoutine(test::NoteEveryFrame(&journal, "tick", &destroyed));
  StepFrames(3);
  ASSERT_EQ(Count("tick"), 3u);
  ASSERT_TRUE(handle.IsRunning());
  // After a destroy the raw pointers dangle. These references test false instead, so the
  // reactivation below touches only what is left.
  const engine::Ref<engine::GameObject> parentRef(parent);
  const engine::Ref<Probe> probeRef(probe);

  switch (GetParam().action) {
    case Action::kDeactivateSelf:
      probe->gameObject().SetActive(false);
      break;
    case Action::kDeactivateParent:
      parent->SetActive(false);
      break;
    case Action::kDestroyObject:
      engine::Destroy(&probe->gameObject());
      break;
    case Action::kDestroyComponent:
      engine::Destroy(probe);
      break;
    case Action::kDestroyParent:
      engine::Destroy(parent);
      break;
    case Action::kStopRoutine:
      probe->StopRoutine(handle);
      break;
    case Action::kStopAllRoutines:
      probe->StopAllRoutines();
      break;
  }
  StepFrames(3);
  // Reactivating brings the object back, not its routines.
  if (parentRef) parentRef->SetActive(true);
  if (probeRef) probeRef->gameObject().SetActive(true);
  // Gives a routine that had wrongly come back two chances to add a tick.
  StepFrames(2);

  // Three ticks before the action plus those still allowed after it: 3 for a deactivation, 4 for a
  // destroy.
  EXPECT_EQ(Count("tick"), 3u + GetParam().resumesAfter);
  // Exactly one: 0 would mean a leaked frame, 2 a frame destroyed twice.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, RoutineStops, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineLifetimeTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  Probe* probe = test::MakeProbe("Probe");
  const RoutineHandle handle =
      probe->StartRoutine(test::NoteEveryFrame(&journal, "tick", &destroyed));
  // Switches off the component, not its object. Only the object's state decides whether routines
  // run.
  probe->SetEnabled(false);
  StepFrames(3);
  EXPECT_EQ(Count("tick"), 3u);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(destroyed, 0);
}

Routine NestedWaiter(Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  // Far longer than the two frames the test steps, so only the stop can end the chain.
  co_await engine::WaitForSeconds(10.0f);
  journal->Note("nested woke");
}

Routine OuterWaiter(Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  co_await NestedWaiter(journal, destroyed);
  journal->Note("outer woke");
}

TEST_F(RoutineLifetimeTest, StoppingAnOuterRoutineDestroysTheNestedOneToo) {
  Probe* probe = test::MakeProbe("Probe");
  probe->StartRoutine(OuterWaiter(&journal, &destroyed));
  StepFrames(2);
  EXPECT_EQ(destroyed, 0);
  probe->gameObject().SetActive(false);
  // Read straight after SetActive with no frame in between, so both frames are destroyed within
  // that call.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

// ---- Stopped from inside -----------------------------------------------------------------

enum class SelfStop { kStopRoutine, kStopAllRoutines, kDeactivateOwnObject };

struct SelfStopCase {
  const char* name;
  SelfStop how;
  // Stop while StartRoutine is still running the first step (by StopRoutine it cannot: the
  // handle is only known once StartRoutine returns).
  bool beforeFirstWait;
};
void PrintTo(const SelfStopCase& c, std::ostream* os) {
  *os << c.name;
}

// The case is taken by value and so is copied into the routine's frame, where it stays valid
// across the waits.
Routine StopsItself(Probe* probe, SelfStopCase stop, Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  // Without this wait the stop runs inside StartRoutine. probe->handle is then still empty and
  // reports not running.
  if (!stop.beforeFirstWait) co_await engine::NextFrame();
  switch (stop.how) {
    case SelfStop::kStopRoutine:
      probe->StopRoutine(probe->handle);
      break;
    case SelfStop::kStopAllRoutines:
      probe->StopAllRoutines();
      break;
    case SelfStop::kDeactivateOwnObject:
      probe->gameObject().SetActive(false);
      break;
  }
  // The frame must survive its own stop: the step goes on to the next wait.
  journal->Note(probe->handle.IsRunning() ? "still running" : "stopped");
  // The stop takes effect here: the routine suspends and is never resumed, so the note below must
  // not appear.
  co_await engine::NextFrame();
  journal->Note("resumed after stop");
}

class RoutineSelfStop : public RoutineLifetimeTest,
                        public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineSelfStop, EndsAtItsNextWaitWithoutRunningFurther) {
  Probe* probe = test::MakeProbe("Probe");
  const SelfStopCase& stop = GetParam();
  // The handle is stored only after the first step has run. From frame 1 on the routine can read
  // it from the probe.
  probe->handle = probe->StartRoutine(StopsItself(probe, stop, &journal, &destroyed));
  StepFrames(3);
  // The first step runs before any frame, which is why its line carries frame number 0.
  EXPECT_EQ(journal.lines,
            std::vector<std::string>{stop.beforeFirstWait ? "0 stopped" : "1 stopped"});
  // Checks that the delayed cleanup still happens, and only once.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(probe->handle.IsRunning());
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    SelfStops, RoutineSelfStop,
    ::testing::Values(SelfStopCase{"StopRoutine", SelfStop::kStopRoutine, false},
                      SelfStopCase{"StopAllRoutines", SelfStop::kStopAllRoutines, false},
                      SelfStopCase{"DeactivateOwnObject", SelfStop::kDeactivateOwnObject, false},
                      SelfStopCase{"StopAllInFirstStep", SelfStop::kStopAllRoutines, true},
                      SelfStopCase{"DeactivateInFirstStep", SelfStop::kDeactivateOwnObject, true}),
    [](const auto& info) { return std::string(info.param.name); });

Routine WaitsOnAStoppingCondition(Probe* probe, Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  co_await engine::WaitUntil([probe, journal] {
    // The condition is part of the wait that this call ends, and it is still executing, so it has
    // to stay alive until it returns.
    probe->StopAllRoutines();
    journal->Note("condition ran");  // still inside the condition the stop would have freed
    // Reports the condition as met, which would resume the routine if the stop were not looked at
    // again afterwards.
    return true;
  });
  journal->Note("resumed after stop");
}

TEST_F(RoutineLifetimeTest, ConditionThatStopsItsOwnRoutineEndsItWithoutResuming) {
  Probe* probe = test::MakeProbe("Probe");
  const RoutineHandle handle =
      probe->StartRoutine(WaitsOnAStoppingCondition(probe, &journal, &destroyed));
  StepFrames(3);
  // One line shows that the condition is neither called again in frames 2 and 3 nor followed by a
  // resume.
  EXPECT_EQ(journal.lines, std::vector<std::string>{"1 condition ran"});
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.IsRunning());
}

// Routine "b" stops "a" (already resumed this frame) and "c" (not yet resumed) and starts "d".
Routine Meddler(Probe* probe, std::vector<RoutineHandle>* others, Journal* journal,
                int* destroyed) {
  test::Sentinel sentinel{destroyed};
  co_await engine::NextFrame();
  journal->Note("b");
  // By this second wait the test has filled the vector. The handle of "c" does not exist yet when
  // this routine starts.
  co_await engine::NextFrame();
  journal->Note("b stops a and c");
  probe->StopRoutine((*others)[0]);
  // "c" is later in the same pass, so the pass has to cope with an entry that disappears before
  // its turn.
  probe->StopRoutine((*others)[1]);
  // Runs at once to its first wait, which is registered before this routine makes its own next
  // wait.
  probe->StartRoutine(test::NoteEveryFrame(journal, "d", destroyed));
  for (;;) {
    co_await engine::NextFrame();
    journal->Note("b");
  }
}

TEST_F(RoutineLifetimeTest, RoutinesStopAndStartEachOtherMidFrame) {
  Probe* probe = test::MakeProbe("Probe");
  std::vector<RoutineHandle> others;
  // Start order sets the order in frame 1: a, b, c. It also puts "a" at index 0 and "c" at index 1
  // of the vector.
  others.push_back(probe->StartRoutine(test::NoteEveryFrame(&journal, "a", &destroyed)));
  probe->StartRoutine(Meddler(probe, &others, &journal, &destroyed));
  others.push_back(probe->StartRoutine(test::NoteEveryFrame(&journal, "c", &destroyed)));
  StepFrames(3);
  // Routines resume in the order their waits were made, so "d" comes before "b" in frame 3. "c"
  // has no line in frame 2, because it was stopped before its turn.
  const std::vector<std::string> expected = {
      "1 a", "1 b", "1 c", "2 a", "2 b stops a and c", "3 d", "3 b",
  };
  EXPECT_EQ(journal.lines, expected);
  // The frames of "a" and "c". Those of "b" and "d" are still suspended.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(world.routines().runningCount(), 2u);
}

// ---- Handles -----------------------------------------------------------------------------

TEST_F(RoutineLifetimeTest, HandleOutlivesItsComponentAndItsWorld) {
  test::LogCapture log;
  // Stays alive to make the call with the stale handle after the other probe is gone.
  Probe* keeper = test::MakeProbe("Keeper");
  Probe* doomed = test::MakeProbe("Doomed");
  const RoutineHandle handle =
      doomed->StartRoutine(test::NoteEveryFrame(&journal, "tick", &destroyed));
  engine::Destroy(&doomed->gameObject());
  StepFrames(2);
  EXPECT_FALSE(handle.IsRunning());
  keeper->StopRoutine(handle);  // stale: nothing to stop, nothing to say
  EXPECT_TRUE(log.lines.empty());

  RoutineHandle fromGoneWorld;
  {
    // A second world living inside the fixture's one. The probe made below belongs to it and goes
    // with it.
    engine::World other;
    Probe* probe = test::MakeProbe("Elsewhere");
    fromGoneWorld = probe->StartRoutine(test::NoteEveryFrame(&journal, "other", &destroyed));
    EXPECT_TRUE(fromGoneWorld.IsRunning());
  }
  // The handle has to answer without reaching into the scheduler that was destroyed with its
  // world.
  EXPECT_FALSE(fromGoneWorld.IsRunning());
  EXPECT_FALSE(RoutineHandle().IsRunning());
}

Routine OneFrame() {
  co_await engine::NextFrame();
}

TEST_F(RoutineLifetimeTest, HandleOfAnEndedRoutineDoesNotNameTheNextOne) {
  Probe* probe = test::MakeProbe("Probe");
  const RoutineHandle first = probe->StartRoutine(OneFrame());
  StepFrames(1);
  ASSERT_FALSE(first.IsRunning());
  // The new routine takes over the freed slot.
  const RoutineHandle second =
      probe->StartRoutine(test::NoteEveryFrame(&journal, "tick", &destroyed));
  // With the slot reused, the slot alone cannot tell the two handles apart, so a handle has to
  // carry something more.
  EXPECT_FALSE(first == second);
  EXPECT_FALSE(first.IsRunning());
  // A stale handle must not stop the routine that now has the same slot.
  probe->StopRoutine(first);
  EXPECT_TRUE(second.IsRunning());
}

TEST_F(RoutineLifetimeTest, OnlyTheStartingComponentCanStopARoutine) {
  test::LogCapture log;
  Probe* owner = test::MakeProbe("Owner");
  Probe* stranger = test::MakeProbe("Stranger");
  const RoutineHandle handle =
      owner->StartRoutine(test::NoteEveryFrame(&journal, "tick", &destroyed));
  // Refused with a log message. StopAllRoutines below needs none, since it covers just the
  // caller's own routines.
  stranger->StopRoutine(handle);
  stranger->StopAllRoutines();
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_TRUE(log.Contains("started by another component"));
}

// ---- Many routines -----------------------------------------------------------------------

Routine CountFrames(int* resumes) {
  for (;;) {
    co_await engine::NextFrame();
    ++*resumes;
  }
}

TEST_F(RoutineLifetimeTest, ManyRoutinesOverManyObjectsStopPerObject) {
  constexpr int kObjects = 50;
  constexpr int kPerObject = 20;
  std::vector<Probe*> probes;
  // Sized up front because the routines keep pointers to its elements. Growing it later would move
  // them.
  std::vector<int> resumes(kObjects, 0);
  for (int i = 0; i < kObjects; ++i) {
    probes.push_back(test::MakeProbe("P" + std::to_string(i)));
    for (int r = 0; r < kPerObject; ++r) probes[i]->StartRoutine(CountFrames(&resumes[i]));
  }
  StepFrames(2);
  // Switches off every second object, so a stop that spilled over to a neighbour would show in the
  // odd counts.
  for (int i = 0; i < kObjects; i += 2) probes[i]->gameObject().SetActive(false);
  StepFrames(3);
  // 25 objects remain with 20 routines each, so 500.
  EXPECT_EQ(world.routines().runningCount(), static_cast<size_t>(kObjects / 2 * kPerObject));
  // Even objects saw 2 frames, giving 40 resumes. Odd ones saw 2 + 3, giving 100.
  for (int i = 0; i < kObjects; ++i)
    EXPECT_EQ(resumes[i], (i % 2 == 0 ? 2 : 5) * kPerObject) << "object " << i;
}

}  // namespace
