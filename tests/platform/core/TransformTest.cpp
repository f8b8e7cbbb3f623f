/*
 * Checks the Euler angle conversions by themselves, then the world rotation and position that
 * transforms build from them. The parameterized cases turn angles into a quaternion and back,
 * comparing both the rotation and the numbers; the fixture tests pose objects in a live world and
 * compare with quaternion products or hand-worked points. Rotations are compared by absolute dot
 * product, because q and -q are the same rotation.
 */
#include "support/EngineTest.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

struct EulerCase {
  glm::vec3 in;
  glm::vec3 expected;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  const auto& c = GetParam();
  const glm::vec3 out = engine::EulerFromQuat(engine::QuatFromEuler(c.in));
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(out[i], 0.0f);
    EXPECT_LT(out[i], 360.0f);
  }
  // Same rotation either way, and the expected angles where they are unique.
  const glm::quat a = engine::QuatFromEuler(out);
  const glm::quat b = engine::QuatFromEuler(c.in);
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  // Compares the numbers directly, without wrapping: 359.999 for an expected 0 would fail here
  // although the rotation is nearly the same.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 2e-3f) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 0, -90}, {0, 0, 270}},
        EulerCase{{0, 0, 450}, {0, 0, 90}}, EulerCase{{30, 40, 50}, {30, 40, 50}},
        EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{10, 200, 300}, {10, 200, 300}},
        EulerCase{{0, 0, 359.9f}, {0, 0, 359.9f}},
        // Past 90 about x the same rotation reads back with y and z turned half round.
        EulerCase{{120, 0, 0}, {60, 180, 180}},
        // Gimbal lock: the vertical turn ends up in y.
        EulerCase{{90, 30, 0}, {90, 30, 0}}));

TEST(EulerOrder, AppliesZThenXThenY) {
  // z 90 then x 90: local x goes to world y, then to world z.
  const glm::quat q = engine::QuatFromEuler({90, 0, 90});
  // With x applied first, local x would be untouched by that turn and the z turn would leave it on
  // world y, giving z = 0.
  const glm::vec3 x = q * glm::vec3(1, 0, 0);
  EXPECT_NEAR(x.z, 1.0f, 1e-5f);
}

class TransformTest : public test::EngineTest {};

TEST_F(TransformTest, RotateSelfMultipliesOnTheRightAndWorldOnTheLeft) {
  auto* go = engine::GameObject::Create("a");
  go->transform().SetEulerAngles({0, 90, 0});
  // The order matters here: the two products differ, with a dot product of 0.5, so a swapped
  // multiplication cannot pass.
  go->transform().Rotate({90, 0, 0}, engine::Space::Self);
  const glm::quat self = go->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(
                  self, engine::QuatFromEuler({0, 90, 0}) * engine::QuatFromEuler({90, 0, 0}))),
              1.0f, 1e-5f);
  go->transform().SetEulerAngles({0, 90, 0});
  go->transform().Rotate({90, 0, 0}, engine::Space::World);
  const glm::quat world = go->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(
                  world, engine::QuatFromEuler({90, 0, 0}) * engine::QuatFromEuler({0, 90, 0}))),
              1.0f, 1e-5f);
}

TEST_F(TransformTest, ChildFollowsParentRotationAndScale) {
  auto* parent = engine::GameObject::Create("p");
  auto* child = engine::GameObject::Create("c", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().SetEulerAngles({0, 0, 90});
  // Local (1, 0, 0) doubles to (2, 0, 0), then the quarter turn about z takes it to (0, 2, 0).
  const glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90.0f, 1e-3f);
}

}  // namespace
