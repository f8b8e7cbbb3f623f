// Starting on an inactive object, and exceptions escaping a routine body.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/routine/RoutineTestSupport.h"

#include "platform/core/World.h"
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using engine::Routine;
using engine::RoutineHandle;
using test::Journal;
using test::Probe;

using RoutineFaultTest = test::RoutineTest;

// Starts routines that cannot run or that fail, steps a few frames, then reads the handles, the
// running count, the captured log and the sentinel counters. A refused start must leave its body
// unrun and log a warning. An exception must end the whole chain it was thrown in, log one error
// and leave a neighbour on the same probe running.
Routine MarksStart(bool* ran) {
  *ran = true;
  co_await engine::NextFrame();
}

TEST_F(RoutineFaultTest, StartOnAnInactiveObjectIsRefused) {
  test::LogCapture log;
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  Probe* probe = test::MakeProbe("Child", parent);
  // Only the parent is switched off. The child counts as inactive through it.
  parent->SetActive(false);
  bool ran = false;
  // Calling MarksStart only creates the routine. Its body waits for StartRoutine to run it, so the
  // flag stays false when the start is refused.
  const RoutineHandle handle = probe->StartRoutine(MarksStart(&ran));
  StepFrames(2);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(world.routines().runningCount(), 0u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(log.lines[0].tag, "Routine");
  EXPECT_NE(log.lines[0].message.find("'Child'"), std::string::npos);
}

Routine Throws(Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  // Puts the throw in a later resume, outside the StartRoutine call.
  co_await engine::NextFrame();
  journal->Note("about to throw");
  throw std::runtime_error("boom");
}

Routine AwaitsAThrower(Journal* journal, int* destroyed) {
  test::Sentinel sentinel{destroyed};
  // The inner exception must also end this body, so the note below is never reached.
  co_await Throws(journal, destroyed);
  journal->Note("outer went on");
}

struct FaultCase {
  const char* name;
  bool nested;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class RoutineFault : public RoutineFaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RoutineFault, ExceptionIsLoggedAndEndsTheRoutineOnly) {
  test::LogCapture log;
  Probe* probe = test::MakeProbe("Thrower");
  const RoutineHandle failing = probe->StartRoutine(
      GetParam().nested ? AwaitsAThrower(&journal, &destroyed) : Throws(&journal, &destroyed));
  // Starts after the thrower, so its tick in frame 1 shows that the exception did not cut that
  // frame's pass short. It has its own counter, which keeps the count of destroyed frames to the
  // failing chain.
  const RoutineHandle survivor =
      probe->StartRoutine(test::NoteEveryFrame(&journal, "tick", &survivorDestroyed));
  StepFrames(3);

  EXPECT_FALSE(failing.IsRunning());
  // Each body in the chain has a sentinel on the same counter, so nesting gives 2.
  EXPECT_EQ(destroyed, GetParam().nested ? 2 : 1);
  EXPECT_TRUE(survivor.IsRunning());
  EXPECT_EQ(Count("tick"), 3u);
  EXPECT_EQ(Count("about to throw"), 1u);
  EXPECT_EQ(Count("outer went on"), 0u);
  // One error even for the nested case: the exception is not reported again at each level.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_EQ(log.lines[0].tag, "Routine");
  EXPECT_NE(log.lines[0].message.find("boom"), std::string::npos);
  EXPECT_NE(log.lines[0].message.find("'Thrower'"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, RoutineFault,
                         ::testing::Values(FaultCase{"InItsOwnBody", false},
                                           FaultCase{"InANestedRoutine", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
