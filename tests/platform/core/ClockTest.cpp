/*
 * Advances an engine world by frames and compares scaled time, unscaled time and the number of
 * FixedUpdate calls counted by a component.
 */
#include "support/EngineTest.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

struct StepCounter : engine::Component {
  void FixedUpdate() override {
    ++steps;
    dtSeen = engine::Time::deltaTime();
  }
  int steps = 0;
  float dtSeen = 0;
};

class ClockTest : public test::EngineTest {};

TEST_F(ClockTest, FixedStepsFollowScaledTime) {
  auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
  StepFrames(60);  // one second at 60 fps holds 50 steps of 0.02 s
  EXPECT_EQ(counter->steps, 50);
  EXPECT_FLOAT_EQ(counter->dtSeen, 0.02f);

  // At scale 0 another 60 frames add a second to unscaled and real time, while time() stays at 1.0
  // and no step falls due.
  world.clock().SetTimeScale(0.0f);
  StepFrames(60);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(world.clock().time(), 1.0, 1e-9);
  EXPECT_NEAR(world.clock().unscaledTime(), 2.0, 1e-9);
  EXPECT_NEAR(world.clock().realtimeSinceStartup(), 2.0, 1e-9);
}

TEST_F(ClockTest, LongHitchIsCappedForSimulation) {
  auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
  world.Frame(2.0);
  EXPECT_NEAR(world.clock().deltaTime(), 0.333, 1e-9);
  // The 2 s frame is cut to 0.333 s, and 0.333 / 0.02 = 16.65 leaves 16 whole steps.
  EXPECT_EQ(counter->steps, 16);
  EXPECT_NEAR(world.clock().unscaledDeltaTime(), 2.0, 1e-9);
}

}  // namespace
