/*
 * Casts rays at boxes and checks what is hit, where, and which colliders are passed over because
 * of layer, trigger state, distance or being disabled. No test here runs a simulation step, so
 * each query must see objects and changes made just before it. Most expected numbers follow from
 * half sizes: a unit box at height y has its top at y + 0.5. The tests use both the static Physics
 * calls and the fixture's PhysicsWorld.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Rigidbody;

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

class PhysicsRaycastTest : public test::PhysicsTest {};

TEST_F(PhysicsRaycastTest, HitReportsPointNormalDistanceAndColliderRightAfterCreation) {
  GameObject* box = StaticBox("box", glm::vec3(0.0f), glm::vec3(2.0f));
  // The direction has length 3, but the distance must still come out in world units: from y = 5 to
  // the top at y = 1 is 4, not 4 / 3.
  const auto hit = Physics::Raycast(glm::vec3(0.3f, 5.0f, 0.0f), kDown * 3.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, 0.3f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
  EXPECT_EQ(hit->collider, box->GetComponent<BoxCollider>());
  EXPECT_EQ(hit->rigidbody(), nullptr);

  // The surface is 4 away, so a limit of 3.9 ends just short of it.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.3f, 5.0f, 0.0f), kDown, 3.9f).has_value());
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.3f, 5.0f, 0.0f), -kDown).has_value());
  // A zero direction gives no hit instead of an error.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.3f, 5.0f, 0.0f), glm::vec3(0.0f)).has_value());
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), kDown).has_value());  // starts inside
}

TEST_F(PhysicsRaycastTest, LayerMaskSkipsOtherLayers) {
  GameObject* near = StaticBox("near", glm::vec3(0.0f, 2.0f, 0.0f));
  near->SetLayer(3);
  GameObject* far = StaticBox("far", glm::vec3(0.0f, -2.0f, 0.0f));
  far->SetLayer(4);
  const glm::vec3 from(0.0f, 10.0f, 0.0f);

  // Bit n of the mask stands for layer n. The ray passes through the nearer box on layer 3 and
  // reports the one behind it.
  auto hit = physics().Raycast(from, kDown, 100.0f, 1u << 4);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), far);
  hit = physics().Raycast(from, kDown, 100.0f, (1u << 3) | (1u << 4));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), near);
  EXPECT_FALSE(physics().Raycast(from, kDown, 100.0f, 1u << 5).has_value());

  // The results come back nearest first.
  const auto all = physics().RaycastAll(from, kDown);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0].collider->gameObject(), near);
  EXPECT_EQ(&all[1].collider->gameObject(), far);
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(PhysicsRaycastTest, TriggersAreHitUnlessAskedToIgnoreThem) {
  GameObject* zone = StaticBox("zone", glm::vec3(0.0f, 2.0f, 0.0f));
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* ground = StaticBox("ground", glm::vec3(0.0f, -2.0f, 0.0f));
  const glm::vec3 from(0.0f, 10.0f, 0.0f);
  // Without further arguments a trigger counts as a hit, and the zone lies above the ground.
  EXPECT_EQ(&physics().Raycast(from, kDown)->collider->gameObject(), zone);
  // The trigger option is the last parameter, so distance and mask have to be spelled out to reach
  // it.
  const auto solid =
      physics().Raycast(from, kDown, engine::PhysicsWorld::kInfinity,
                        engine::PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(&solid->collider->gameObject(), ground);
}

TEST_F(PhysicsRaycastTest, TheChildColliderOfACompoundBodyIsTheOneHit) {
  GameObject* body = GameObject::Create("body");
  body->transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  StaticBox("left", glm::vec3(0.0f), glm::vec3(1.0f), body)
      ->transform()
      .SetLocalPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
  GameObject* right = StaticBox("right", glm::vec3(0.0f), glm::vec3(1.0f), body);
  right->transform().SetLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));
  // The right box spans x from 0.5 to 1.5 and the left one from -1.5 to -0.5, so a ray at 1.2 can
  // meet only the right one.
  const auto hit = Physics::Raycast(glm::vec3(1.2f, 10.0f, 0.0f), kDown);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, right->GetComponent<BoxCollider>());
  // The collider is the child's own, while the rigidbody is found on the parent.
  EXPECT_EQ(hit->rigidbody(), body->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);
}

TEST_F(PhysicsRaycastTest, StaticCollidersFollowTheirTransformAndLayer) {
  GameObject* box = StaticBox("box", glm::vec3(0.0f));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), kDown).has_value());
  box->transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  // The old place must be empty as well as the new one filled; a stale copy of the shape would
  // still be hit here.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), kDown).has_value());
  EXPECT_TRUE(Physics::Raycast(glm::vec3(10.0f, 5.0f, 0.0f), kDown).has_value());
  box->SetLayer(6);
  // The mask 1u admits layer 0 only, so the box on layer 6 is skipped.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(10.0f, 5.0f, 0.0f), kDown, 100.0f, 1u).has_value());
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  // This ray uses the default mask again, so the miss comes from the disabled collider and not
  // from the layer.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(10.0f, 5.0f, 0.0f), kDown).has_value());
}

TEST_F(PhysicsRaycastTest, ScaledParentsScaleTheShape) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetLocalScale(glm::vec3(4.0f, 2.0f, 1.0f));
  StaticBox("box", glm::vec3(0.0f), glm::vec3(1.0f), parent);
  // The scale of 4 by 2 gives the unit box half sizes of 2 and 1. A ray at x = 1.9 therefore hits
  // at y = 1, and one at 2.1 misses.
  const auto top = Physics::Raycast(glm::vec3(1.9f, 5.0f, 0.0f), kDown);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->point.y, 1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(2.1f, 5.0f, 0.0f), kDown).has_value());
}

}  // namespace
