// A knife that falls past a shipped level loses it, as one that hits a saw does: the level's dead
// zone lies under all of it, from before its start block to beyond its last goal.

#include "tests/content/ShippedLevelRun.h"

#include "game/PlayerController.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using Qivo::GameController;
using Qivo::GameState;

class FallOutOfLevelTest : public test::ShippedLevelRun, public ::testing::WithParamInterface<int> {
 protected:
  // The knife, ready in PLAY, let go from `x` at its start height; the state once it has fallen
  // for `seconds` (or sooner, when the level ends).
  GameState FallFrom(float x, double seconds) {
    while (GameController::GameState != GameState::READY && Now() < 5.0) Frame();
    Game().StartGame();
    Qivo::PlayerController& knife = *Game().PlayerController;
    engine::Rigidbody& body = *knife.rbBody;
    body.SetIsKinematic(false);
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
    body.transform().SetPosition({x, Levels()->lv->PlayerStartY, 0.0f});
    const double until = Now() + seconds;
    while (GameController::GameState == GameState::PLAY && Now() < until) Frame();
    return GameController::GameState;
  }

  // Where the level's pieces end, left and right.
  std::pair<float, float> LevelSpan() {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    Levels()->lv->gameObject().ForEachInHierarchy([&](engine::GameObject& go) {
      if (go.name() == "DeadZone") return;
      const float x = go.transform().position().x;
      left = std::min(left, x);
      right = std::max(right, x);
    });
    return {left, right};
  }
};

TEST_P(FallOutOfLevelTest, BeyondTheLastGoalLoses) {
  StartAt(GetParam());
  // Clear of the widest piece (a two-metre spike pit, a goal) by a knife's length.
  const float x = LevelSpan().second + 2.5f;
  EXPECT_EQ(FallFrom(x, 5.0), GameState::LOSE) << "let go at x " << x;
}

TEST_P(FallOutOfLevelTest, BehindTheStartBlockLoses) {
  StartAt(GetParam());
  const float x = LevelSpan().first - 2.5f;
  EXPECT_EQ(FallFrom(x, 5.0), GameState::LOSE) << "let go at x " << x;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FallOutOfLevelTest, ::testing::Range(0, 30));

}  // namespace
