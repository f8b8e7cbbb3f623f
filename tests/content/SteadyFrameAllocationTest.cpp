// A steady frame of play allocates (almost) nothing: level 20 played from its stored solution,
// its first second of play let go by, then 300 frames counted through operator new. Allowed:
//  - one a frame: Event::Invoke copies each handler before calling it (a handler may drop itself
//    mid-call), and the ad overlay's UI pass holds a weak_ptr, too big for std::function's inline
//    buffer, so its copy allocates;
//  - a few on the frames where something happens (a launch starts a coroutine, whose frame is on
//    the heap; a cut shows a score text and plays sounds, and their pools grow to the most shown
//    at once).
// Anything more on a frame where nothing happens is a new per-frame allocation.

#include "support/AllocationCounter.h"
#include "tests/content/ShippedLevelRun.h"

#include "content/LevelSolution.h"
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLevel = 20;
constexpr int kCountedFrames = 300;

class SteadyFrameAllocationTest : public test::ShippedLevelRun {};

TEST_F(SteadyFrameAllocationTest, PlayingLevelTwentyAllocatesOnlyTheAllowedAfterItsFirstSecond) {
  if (!test::kCountingAllocations)
    GTEST_SKIP() << "AddressSanitizer keeps its own operator new, so allocations are not counted";
  const auto solution = Qivo::LevelSolution::Load(kLevel);
  ASSERT_TRUE(solution.has_value()) << "level 20 has a stored solution";
  std::vector<engine::ScriptCommand> script;
  for (double t : solution->taps) {
    engine::ScriptCommand tap;
    tap.time = t;
    script.push_back(tap);
  }
  engine::AppOptions runOptions = options;
  runOptions.prefs.push_back({std::string(Qivo::GameController::kLevelKey), kLevel});
  const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                               .firstScene = Qivo::kFirstScene,
                               .sourceAssetsDir = {},
                               .checkLevels = {}};
  run = engine::GameRun::Create(runOptions, hooks, window,
                                {.dataFolder = {},
                                 .assetsRoot = KNIFE_SOURCE_ASSETS,
                                 .script = std::move(script),
                                 .headless = true});
  ASSERT_NE(run, nullptr);
  while (Qivo::GameController::GameState != Qivo::GameState::PLAY && Now() < 10.0) Frame();
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::PLAY) << "the first tap starts play";
  const double playFrom = Now();
  while (Now() < playFrom + 1.0) Frame();

  constexpr int64_t kAllowedEachFrame = 1;
  // Frames with more than the allowed one: the launches and cuts of these five seconds.
  constexpr int kAllowedEventFrames = 12;
  int eventFrames = 0;
  int64_t total = 0;
  std::string busy;
  for (int i = 0; i < kCountedFrames; ++i) {
    ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::PLAY)
        << "frame " << i << " is still a frame of play";
    int64_t made = 0;
    std::size_t size = 0;
    {
      test::AllocationCount count;
      Frame();
      made = count.count();
      size = count.lastSize();
    }
    total += made;
    if (made > kAllowedEachFrame) {
      ++eventFrames;
      busy += " frame " + std::to_string(i) + ": " + std::to_string(made) + " (last " +
              std::to_string(size) + " bytes);";
    }
  }
  EXPECT_LE(eventFrames, kAllowedEventFrames) << busy;
  EXPECT_LE(total, kCountedFrames * kAllowedEachFrame + 10 * kAllowedEventFrames) << busy;
}

}  // namespace
