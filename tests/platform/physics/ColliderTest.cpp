/*
 * Checks that colliders have the right size and place in the world, and that bodies using them
 * come to rest accordingly. Each test builds its objects in the scene given by the physics
 * fixture, runs a fixed number of steps and then reads positions, bounds or ray hits. The
 * parameterized tests apply one set of checks to many shapes, or to several ways of changing a
 * shape. Comparisons allow a small tolerance because contacts and hulls are not exact.
 */
#include "support/LogCapture.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Collider;
using engine::GameObject;

// One shape to try: `make` adds the collider to the object and hands it back. The scale is already
// set by then, so `extents` is the half size after scaling.
struct ShapeCase {
  const char* name;
  std::function<Collider*(GameObject&)> make;
  glm::vec3 scale;
  glm::vec3 extents;  // expected half size of the world bounds
};

// An empty class that gives the tests without parameters their own suite name.
class PhysicsColliderTest : public test::PhysicsTest {};

class PhysicsShapeTest : public test::PhysicsTest,
                         public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapeTest, BoundsFollowTheFieldsTheScaleAndTheCenter) {
  const ShapeCase& c = GetParam();
  GameObject* go = GameObject::Create("shape");
  go->transform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
  go->transform().SetLocalScale(c.scale);
  Collider* collider = c.make(*go);
  const engine::Bounds bounds = collider->bounds();
  // The tolerance is just over the 0.01 by which the hull case expects its bounds to exceed the
  // points.
  EXPECT_NEAR(bounds.extents.x, c.extents.x, 0.011f) << c.name;
  EXPECT_NEAR(bounds.extents.y, c.extents.y, 0.011f) << c.name;
  EXPECT_NEAR(bounds.extents.z, c.extents.z, 0.011f) << c.name;
  EXPECT_NEAR(bounds.center.x, 1.0f, 1e-4f) << c.name;
  // Dropped onto a floor, the shape's lowest point comes to rest on its top.
  Floor();
  // The body is added only after the bounds were read at the starting position. Without rotation
  // the shape cannot tip over, so its lowest point stays the same part of it: the box starts with
  // its bottom at 2 - 1 = 1 and has 1 unit to fall.
  go->AddComponent<engine::Rigidbody>()->SetConstraints(
      engine::RigidbodyConstraints::FreezeRotation);
  Step(150);
  EXPECT_NEAR(collider->bounds().min().y, 0.0f, 0.03f) << c.name;
}

// Tests are named by index because these names contain spaces and an apostrophe, which gtest does
// not accept. The readable name appears in the failure text instead.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapeTest,
    ::testing::Values(ShapeCase{"box",
                                [](GameObject& go) {
                                  // Half of size times scale on each axis: 2 * 1 / 2 = 1, 1 * 2 /
                                  // 2 = 1 and 0.5 * 3 / 2 = 0.75.
                                  auto* box = go.AddComponent<engine::BoxCollider>();
                                  box->SetSize(glm::vec3(2.0f, 1.0f, 0.5f));
                                  return box;
                                },
                                glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(1.0f, 1.0f, 0.75f)},
                      ShapeCase{"sphere uses the largest scale",
                                [](GameObject& go) {
                                  // A sphere stays round under uneven scale: the largest factor,
                                  // 3, applies on all axes, giving 0.5 * 3 = 1.5.
                                  auto* sphere = go.AddComponent<engine::SphereCollider>();
                                  sphere->SetRadius(0.5f);
                                  return sphere;
                                },
                                glm::vec3(1.0f, 3.0f, 1.0f), glm::vec3(1.5f)},
                      ShapeCase{"capsule along x counts its caps in the height",
                                [](GameObject& go) {
                                  // Direction 0 is the x axis. The height of 3 includes both caps,
                                  // so the half length is 1.5; caps added on top would make it 2.
                                  auto* capsule = go.AddComponent<engine::CapsuleCollider>();
                                  capsule->SetRadius(0.5f);
                                  capsule->SetHeight(3.0f);
                                  capsule->SetDirection(0);
                                  return capsule;
                                },
                                glm::vec3(1.0f), glm::vec3(1.5f, 0.5f, 0.5f)},
                      ShapeCase{"hull of a cube's corners and an inner point",
                                [](GameObject& go) {
                                  auto* mesh = go.AddComponent<engine::MeshCollider>();
                                  // The inner point comes first and must not affect the hull.
                                  std::vector<glm::vec3> points{glm::vec3(0.1f)};
                                  // Each of the three low bits of i picks the sign for one axis,
                                  // so 0 to 7 gives all eight corners. For i = 5, binary 101, the
                                  // corner is (0.5, -0.5, 0.5).
                                  for (int i = 0; i < 8; ++i)
                                    points.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                                        i & 4 ? 0.5f : -0.5f);
                                  mesh->SetPoints(points);
                                  return mesh;
                                },
                                glm::vec3(2.0f, 1.0f, 1.0f), glm::vec3(1.01f, 0.51f, 0.51f)}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsColliderTest, BoxCenterOffsetsTheShapeInTheObjectsSpace) {
  GameObject* go = GameObject::Create("box");
  // A quarter turn about z takes the center (2, 0, 0) to (0, 2, 0) in the world. An offset applied
  // without the rotation would leave the box at x = 2.
  go->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetCenter(glm::vec3(2.0f, 0.0f, 0.0f));  // local +x is world +y after the turn
  EXPECT_NEAR(box->bounds().center.y, 2.0f, 1e-4f);
  EXPECT_TRUE(box->bounds().Contains(glm::vec3(0.0f, 2.4f, 0.0f)));
  // No step runs before the ray is cast, so the query itself has to see the new center. The
  // default box is 1 high, so its top is at 2 + 0.5 = 2.5.
  const auto hit = engine::Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);
}

// One way to change a box that is already lying on the floor.
struct Reshape {
  const char* name;
  std::function<void(GameObject&)> apply;
};

class PhysicsReshapeTest : public test::PhysicsTest,
                           public ::testing::WithParamInterface<Reshape> {};

// All ways must raise the resting height from 0.5 to 1. Size and scale double the half height to
// 1; the center case keeps it at 0.5 but moves the shape down by 0.5, so its bottom is again 1
// below the object.
TEST_P(PhysicsReshapeTest, ABodyRestingOnTheFloorTakesItsNewShape) {
  Floor();
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.5f, 0.0f));
  // The new shape starts sunk into the floor, and being pushed out of it must not tip the body.
  box->GetComponent<engine::Rigidbody>()->SetConstraints(
      engine::RigidbodyConstraints::FreezeRotation);
  Step(20);
  // Confirms the old resting height first, so that the later 1 can only come from the change.
  ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  GetParam().apply(*box);
  // Nothing pushes or moves the body here; the change of shape alone has to lift it.
  Step(60);
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsReshapeTest,
    ::testing::Values(
        Reshape{"size",
                [](GameObject& go) {
                  go.GetComponent<engine::BoxCollider>()->SetSize(glm::vec3(2.0f));
                }},
        Reshape{"scale", [](GameObject& go) { go.transform().SetLocalScale(glm::vec3(2.0f)); }},
        Reshape{"center",
                [](GameObject& go) {
                  go.GetComponent<engine::BoxCollider>()->SetCenter(glm::vec3(0.0f, -0.5f, 0.0f));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsColliderTest, MeshWithoutPointsWarnsAndTakesNoPart) {
  test::LogCapture log;
  GameObject* go = GameObject::Create("empty mesh");
  auto* mesh = go->AddComponent<engine::MeshCollider>();
  // Dropped where the empty mesh stands and with no floor below, so only a mesh that wrongly took
  // part could hold it up.
  DynamicBox("box", glm::vec3(0.0f, 1.0f, 0.0f));
  Step(30);
  EXPECT_TRUE(log.Contains("mesh collider on empty mesh has no points"));
  EXPECT_EQ(mesh->bounds().extents, glm::vec3(0.0f));
  // The ray starts at 5 and is 4.5 long, so it ends at y = 0.5. The box started with its top at
  // 1.5 and must have fallen out of reach, and the mesh must offer nothing to hit.
  EXPECT_FALSE(
      engine::Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0, -1, 0), 4.5f).has_value());
}

TEST_F(PhysicsColliderTest, BadFieldValuesAreRefusedWithAWarning) {
  test::LogCapture log;
  GameObject* go = DynamicBox("box", glm::vec3(0.0f));
  auto* body = go->GetComponent<engine::Rigidbody>();
  body->SetMass(-2.0f);
  // A refused value leaves the field as it was instead of being clamped, here to the mass of 1 the
  // body already had.
  EXPECT_EQ(body->mass(), 1.0f);
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->SetDirection(3);
  // Directions number the axes from 0, so 3 names none, and the capsule keeps its initial 1.
  EXPECT_EQ(capsule->direction(), 1);
  // One warning for each refused value, with nothing logged for adding the parts themselves.
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
