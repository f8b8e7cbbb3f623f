// A level played after another one in the same session is the very same level as one the game
// starts on: the same taps, timed from the level's load, give the knife the same pose in every
// frame and the same ending. The shipped levels and their stored solutions, in real headless
// runs of the game.

#include "tests/content/ShippedLevelRun.h"

#include "content/LevelSolution.h"
#include "game/PlayerController.h"
#include "platform/input/Pointer.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GameState;

struct Played {
  std::vector<glm::vec3> positions;  // the knife in each frame from the load on
  std::vector<glm::quat> rotations;
  GameState ending = GameState::NONE;
  int score = 0;
};

class MidSessionLevelTest : public test::ShippedLevelRun {
 protected:
  // Plays the loaded level with its stored solution, each tap at the same time after the load
  // as in the run the solution was found in (whose level loaded at `solution.loadTime`),
  // recording the knife until the level ends or `limit` seconds after the load.
  Played Play(const Qivo::LevelSolution& solution, double limit) {
    const double loadedAt = Now();
    engine::Pointer& pointer = *run->world().GetSystem<engine::Pointer>();
    Played played;
    size_t next = 0;
    bool release = false;
    while (Now() < loadedAt + limit) {
      // Queued before the frame as the script player queues it at the frame's start: a press
      // in the first frame at or after the tap's time, its release in the next.
      const double frameTime = Now() + engine::GameRun::kHeadlessFrame;
      if (release) {
        pointer.QueueRelease(pointer.screenCentre(), engine::PointerSource::Script);
        release = false;
      } else if (next < solution.taps.size() &&
                 solution.taps[next] - solution.loadTime + loadedAt <=
                     frameTime + engine::Clock::kEpsilon) {
        pointer.QueuePress(pointer.screenCentre(), engine::PointerSource::Script);
        release = true;
        ++next;
      }
      Frame();
      const Qivo::PlayerController& knife = *GameController::Instance()->PlayerController;
      played.positions.push_back(knife.transform().position());
      played.rotations.push_back(knife.transform().rotation());
      if (GameController::GameState == GameState::WIN ||
          GameController::GameState == GameState::LOSE)
        break;
    }
    played.ending = GameController::GameState;
    played.score = GameController::Instance()->Score();
    return played;
  }
};

// Level `before` is won with its solution, the game waits `wait` frames on the win screen and
// goes on to the next level, which then plays exactly as it does when the game starts on it.
struct Case {
  int before;
  int wait;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "level " << c.before + 1 << " after " << c.before << ", " << c.wait << " frames on";
}

class MidSessionLevelCases : public MidSessionLevelTest,
                             public ::testing::WithParamInterface<Case> {};

TEST_P(MidSessionLevelCases, PlaysBitForBitAsTheSameLevelLoadedFresh) {
  const Case c = GetParam();
  const int level = c.before + 1;
  const std::optional<Qivo::LevelSolution> first = Qivo::LevelSolution::Load(c.before);
  const std::optional<Qivo::LevelSolution> solution = Qivo::LevelSolution::Load(level);
  ASSERT_TRUE(first && solution);
  const double limit = solution->winTime - solution->loadTime + 1.0;

  StartAt(level);
  const Played fresh = Play(*solution, limit);
  ASSERT_EQ(fresh.ending, GameState::WIN) << "the stored solution wins a fresh level";

  StartAt(c.before);
  ASSERT_EQ(Play(*first, first->winTime - first->loadTime + 1.0).ending, GameState::WIN);
  for (int i = 0; i < c.wait; ++i) Frame();
  GameController::Instance()->NextLevel();
  ASSERT_EQ(Levels()->loadedTemplate(), level);
  const Played later = Play(*solution, limit);

  // The first frame that differs says more than the endings.
  for (size_t i = 0; i < std::min(fresh.positions.size(), later.positions.size()); ++i) {
    ASSERT_EQ(later.positions[i], fresh.positions[i]) << "frame " << i << " after the load";
    ASSERT_EQ(later.rotations[i], fresh.rotations[i]) << "frame " << i << " after the load";
  }
  EXPECT_EQ(later.positions.size(), fresh.positions.size());
  EXPECT_EQ(later.ending, fresh.ending);
  EXPECT_EQ(later.score, fresh.score);
}

// Every frame of the step grid's six-frame cycle, on levels with moving and breaking pieces.
INSTANTIATE_TEST_SUITE_P(Levels, MidSessionLevelCases,
                         ::testing::Values(Case{15, 0}, Case{15, 1}, Case{15, 2}, Case{15, 3},
                                           Case{15, 4}, Case{15, 5}, Case{17, 7}, Case{23, 10},
                                           Case{25, 3}, Case{28, 8}));

}  // namespace
