// The sync before a step or a ray cast touches only transforms that changed since the last one:
// every way code can move a collider (directly or through the hierarchy) must still reach Bullet,
// and after a step that moved nothing the colliders stand where they did.

#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using engine::GameObject;

// A collider `target` two levels below `top` (top -> holder -> target), seen by downward rays.
class PhysicsSyncTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    top = GameObject::Create("top");
    holder = GameObject::Create("holder", top);
    target = StaticBox("target", glm::vec3(0.0f), glm::vec3(1.0f), holder);
    box = target->GetComponent<engine::BoxCollider>();
    Step(3);  // settled: every stamp taken, every cache read
  }

  // Where a ray straight down at x meets `target`, if it does.
  std::optional<float> TopAt(float x) {
    auto hit = physics().Raycast({x, 50.0f, 0.0f}, {0, -1, 0});
    if (!hit || hit->collider != box) return std::nullopt;
    return hit->point.y;
  }

 public:
  GameObject* top = nullptr;
  GameObject* holder = nullptr;
  GameObject* target = nullptr;
  engine::BoxCollider* box = nullptr;
};

struct Move {
  const char* name;
  std::function<void(PhysicsSyncTest&)> apply;
  float x;    // where the box's centre stands afterwards
  float top;  // the height of its top face (Bullet adds its margin of 0.01)
};

TEST_F(PhysicsSyncTest, EveryMoveByCodeReachesTheSimulation) {
  const std::vector<Move> moves = {
      {"the top of the chain moves",
       [](auto& f) {
         f.top->transform().SetPosition({5, 0, 0});
       },
       5.0f, 0.5f},
      {"the middle moves",
       [](auto& f) {
         f.holder->transform().SetLocalPosition({0, 2, 0});
       },
       5.0f, 2.5f},
      {"the top scales",
       [](auto& f) {
         f.top->transform().SetLocalScale({1, 2, 1});
       },
       5.0f, 5.0f},
      {"it moves under another object",
       [](auto& f) {
         GameObject* elsewhere = GameObject::Create("elsewhere");
         elsewhere->transform().SetPosition({-6, 0, 0});
         f.target->SetParent(elsewhere, false);
       },
       -6.0f, 0.5f},
      {"its centre moves",
       [](auto& f) {
         f.box->SetCenter({0, 1, 0});
       },
       -6.0f, 1.5f},
  };
  for (const Move& move : moves) {
    move.apply(*this);
    Step(1);
    EXPECT_EQ(TopAt(move.x + 3.0f), std::nullopt) << move.name;
    const auto height = TopAt(move.x);
    ASSERT_TRUE(height.has_value()) << move.name;
    EXPECT_NEAR(*height, move.top, 0.02f) << move.name;
  }
}

TEST_F(PhysicsSyncTest, ATriggerOnARestingBodyFollowsANewCentreAndATeleport) {
  Floor();
  GameObject* body = DynamicBox("body", {3.0f, 0.5f, 0.0f});
  GameObject* sensor = GameObject::Create("sensor", body);
  auto* trigger = sensor->AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(glm::vec3(0.5f));
  Step(200);  // long enough to fall asleep
  ASSERT_TRUE(body->GetComponent<engine::Rigidbody>()->IsSleeping());
  auto triggerAt = [&](glm::vec3 from) {
    auto hit = physics().Raycast(from, {0, -1, 0}, 100.0f, engine::PhysicsWorld::kAllLayers,
                                 engine::QueryTriggerInteraction::Collide);
    return hit && hit->collider == trigger;
  };
  trigger->SetCenter({0, 2, 0});
  Step(1);
  EXPECT_TRUE(triggerAt({3.0f, 50.0f, 0.0f}));
  EXPECT_NEAR(physics().Raycast({3.0f, 50.0f, 0.0f}, {0, -1, 0})->point.y, 2.75f, 0.02f);
  body->transform().SetPosition({-4.0f, 0.5f, 0.0f});
  Step(1);
  EXPECT_TRUE(triggerAt({-4.0f, 50.0f, 0.0f}));
  EXPECT_FALSE(triggerAt({3.0f, 50.0f, 0.0f}));
}

}  // namespace
