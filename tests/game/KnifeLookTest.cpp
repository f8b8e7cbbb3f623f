// The stuck knife's look: the model the player sees goes into the wood point first whatever
// angle the blade stuck at, while the body stays where the physics left it; the model settles
// back onto the body when the knife leaves.

#include "support/GameTest.h"

#include "content/KnifeBuilder.h"
#include "game/GameController.h"
#include "game/KnifeLook.h"
#include "game/PlayerController.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Qivo::FitStuckPose;
using Qivo::StuckPose;

// A block one wide and one high whose top face is at y = 0.
constexpr glm::vec2 kWoodMin{-0.5f, -1.0f};
constexpr glm::vec2 kWoodMax{0.5f, 0.0f};
const float kCos30 = std::cos(glm::radians(30.0f));

struct StickCase {
  std::string name;
  glm::vec2 guard, tip, motion;
  // What the look must come to.
  glm::vec2 into;        // the face's inward direction the blade must point along (within 30°)
  bool keepsPose;        // the blade already goes in well: nothing changes
  float depthAlongInto;  // how deep the tip ends, measured along `into` from the face
};

class FitStuckPoseTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(FitStuckPoseTest, PointsTheBladeIntoTheFaceItWentInThrough) {
  const StickCase& c = GetParam();
  const StuckPose pose = FitStuckPose(c.guard, c.tip, c.motion, kWoodMin, kWoodMax);
  EXPECT_NEAR(glm::length(pose.direction), 1.0f, 1e-4f);
  EXPECT_GE(glm::dot(pose.direction, c.into), kCos30 - 1e-4f)
      << "direction (" << pose.direction.x << ", " << pose.direction.y << ")";
  EXPECT_GE(pose.tip.x, kWoodMin.x - 1e-4f) << "the tip shows inside the wood";
  EXPECT_LE(pose.tip.x, kWoodMax.x + 1e-4f);
  EXPECT_GE(pose.tip.y, kWoodMin.y - 1e-4f);
  EXPECT_LE(pose.tip.y, kWoodMax.y + 1e-4f);
  const float faceAt = c.into.y < 0.0f ? kWoodMax.y : c.into.x > 0.0f ? kWoodMin.x : kWoodMax.x;
  const float depth = c.into.y != 0.0f ? faceAt - pose.tip.y : (pose.tip.x - faceAt) * c.into.x;
  EXPECT_NEAR(depth, c.depthAlongInto, 1e-3f);
  if (c.keepsPose) {
    EXPECT_EQ(pose.tip, c.tip);
    EXPECT_NEAR(glm::dot(pose.direction, glm::normalize(c.tip - c.guard)), 1.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Sticks, FitStuckPoseTest,
                         ::testing::Values(StickCase{"UprightAndDeepKeepsItsPose",
                                                     {0.0f, 0.5f},
                                                     {0.0f, -0.25f},
                                                     {0.0f, -5.0f},
                                                     {0.0f, -1.0f},
                                                     true,
                                                     0.25f},
                                           StickCase{"UprightButBarelyInShowsAtTheLeastDepth",
                                                     {0.1f, 0.65f},
                                                     {0.1f, -0.05f},
                                                     {0.5f, -5.0f},
                                                     {0.0f, -1.0f},
                                                     false,
                                                     0.2f},
                                           StickCase{"LyingFlatOnTheTopTurnsPointFirstIntoIt",
                                                     {-0.3f, 0.03f},
                                                     {0.3f, -0.02f},
                                                     {1.0f, -4.0f},
                                                     {0.0f, -1.0f},
                                                     false,
                                                     0.2f},
                                           StickCase{
                                               "LyingFlatWithItsPointOutOverTheSideGoesIntoTheTop",
                                               {0.2f, -0.02f},
                                               {0.8f, -0.03f},
                                               {2.0f, -3.0f},
                                               {0.0f, -1.0f},
                                               false,
                                               0.2f},
                                           StickCase{"ThrownIntoTheSideStaysInTheSide",
                                                     {-1.1f, -0.4f},
                                                     {-0.45f, -0.45f},
                                                     {4.0f, 0.5f},
                                                     {1.0f, 0.0f},
                                                     false,
                                                     0.2f},
                                           StickCase{"TooSteepALeanIsStraightenedToTheLimit",
                                                     {-0.45f, 0.4f},
                                                     {0.15f, -0.3f},
                                                     {1.0f, -3.0f},
                                                     {0.0f, -1.0f},
                                                     false,
                                                     0.3f}),
                         [](const auto& info) { return info.param.name; });

TEST(FitStuckPoseEdgeTest, TooSteepALeanEndsExactlyAtTheLimitTheWayItLay) {
  const StuckPose pose =
      FitStuckPose({-0.45f, 0.4f}, {0.15f, -0.3f}, {1.0f, -3.0f}, kWoodMin, kWoodMax);
  EXPECT_NEAR(pose.direction.x, std::sin(glm::radians(30.0f)), 1e-4f) << "leans forward";
  EXPECT_NEAR(pose.direction.y, -kCos30, 1e-4f);
}

// The real knife of the game scene over a plank whose top is at y = 0.
class KnifeLookTest : public test::GameTest {
 protected:
  Qivo::PlayerController* knife = nullptr;
  Qivo::KnifeLook* look = nullptr;
  engine::GameObject* model = nullptr;

  void SetUp() override {
    Wood("Plank", 0.0f, 0.0f, {6.0f, 1.0f, 1.0f});
    engine::GameObject::Create("GameController")->AddComponent<Qivo::GameController>();
    knife = &Qivo::BuildKnife(0.0f, 0.6f);
    look = knife->gameObject().GetComponent<Qivo::KnifeLook>();
    model = knife->gameObject().FindChild("Model");
    StepFrames(1);
    knife->Init(0.6f);
    StepFrames(40);
  }

  // The blade's direction and tip of the model the player sees, in the world.
  glm::vec3 ModelDirection() const { return model->transform().rotation() * glm::vec3(0, -1, 0); }
  glm::vec3 ModelTip() const { return model->transform().position(); }
};

TEST_F(KnifeLookTest, AKnifeThatSticksLyingFlatShowsPointFirstInTheWoodAndLeavesItsBodyAlone) {
  ASSERT_NE(look, nullptr);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(knife->rbBody->isKinematic()) << "it should rest in the plank";
  EXPECT_LT(ModelDirection().y, -0.999f) << "an upright knife stays upright";
  StepFrames(15);  // past the 0.2 s after the last stick

  // Swept almost flat onto the plank's top, point forward.
  engine::Rigidbody& body = *knife->rbBody;
  body.SetIsKinematic(false);
  knife->transform().SetPosition({0.0f, 0.3f, 0.0f});
  knife->transform().SetEulerAngles({0.0f, 0.0f, 95.0f});
  body.SetVelocity({1.0f, -4.0f, 0.0f});
  body.SetAngularVelocity(glm::vec3(0.0f));
  int frames = 0;
  while (!body.isKinematic() && frames++ < 60) StepFrames(1);
  ASSERT_TRUE(body.isKinematic()) << "the blade should have stuck";
  const float bodyAngle = knife->transform().eulerAngles().z;
  StepFrames(1);

  EXPECT_FLOAT_EQ(knife->transform().eulerAngles().z, bodyAngle) << "the body is not turned";
  EXPECT_TRUE(look->isPosed());
  EXPECT_LE(ModelDirection().y, -kCos30 + 1e-3f) << "the model's blade points into the top";
  EXPECT_LT(ModelTip().y, -0.15f) << "its point is in the wood";

  // Leaving the wood, the model settles back onto the body.
  body.SetIsKinematic(false);
  StepFrames(12);
  EXPECT_FALSE(look->isPosed());
  const glm::vec3 local = model->transform().localPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-5f);
  EXPECT_NEAR(local.y, Qivo::KnifeLookSize::kTipY, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
              1e-5f);
}

}  // namespace
