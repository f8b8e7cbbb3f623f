// The pusher of moving obstacles on a real rigid body without gravity: each push is one 0.02 s
// step of 50 N on 1 kg, so the body's speed along x counts the pushes (1 m/s each).

#include "tests/game/LevelPieceFixture.h"

#include "game/AddForce.h"
#include "game/BreakableObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Qivo::AddForce;
using Qivo::BreakableObstacle;

constexpr float kPushSpeed = 50.0f * 0.02f;

class AddForceTest : public test::LevelPieceTest {
 protected:
  // A floating body with a pusher; `breakable` adds an obstacle (without halves) to it.
  AddForce& MakePusher(int loop, float delay, float between, bool breakable = false) {
    engine::GameObject* object = engine::GameObject::Create("Mover");
    object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    if (breakable) obstacle = object->AddComponent<BreakableObstacle>();
    body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* pusher = object->AddComponent<AddForce>();
    pusher->Force = glm::vec3(50.0f, 0.0f, 0.0f);
    pusher->Loop = loop;
    pusher->Delay = delay;
    pusher->DelayBetweenLoop = between;
    return *pusher;
  }

  int Pushes() const { return static_cast<int>(std::lround(body->velocity().x / kPushSpeed)); }

  engine::Rigidbody* body = nullptr;
  BreakableObstacle* obstacle = nullptr;
};

struct LoopCase {
  const char* name;
  int loop;
  int pushes;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class AddForceLoopTest : public AddForceTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AddForceLoopTest, PushesLoopTimesAfterTheDelay) {
  AddForce& pusher = MakePusher(GetParam().loop, 0.3f, 0.1f);
  AdvanceSeconds(0.25);
  EXPECT_EQ(Pushes(), 0) << "pushed before the delay";

  AdvanceSeconds(2.0);
  EXPECT_EQ(Pushes(), GetParam().pushes);
  EXPECT_FALSE(pusher.isPushing());
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Loops, AddForceLoopTest,
                         ::testing::Values(LoopCase{"None", 0, 0}, LoopCase{"One", 1, 1},
                                           LoopCase{"Three", 3, 3},
                                           LoopCase{"NegativeButNotEndless", -2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddForceTest, EndlessPushingStopsTheMomentItsObstacleBreaks) {
  AddForce& pusher = MakePusher(AddForce::kEndless, 0.0f, 0.1f, /*breakable=*/true);
  // Another listener of the same obstacle: the pusher only adds itself next to it.
  int otherBreaks = 0;
  obstacle->OnBreak.Add([&] { ++otherBreaks; });

  AdvanceSeconds(2.0);
  const int before = Pushes();
  EXPECT_GE(before, 18);
  EXPECT_TRUE(pusher.isPushing());

  obstacle->Explosion();
  EXPECT_EQ(otherBreaks, 1);
  EXPECT_FALSE(pusher.isPushing());
  const float speed = body->velocity().x;
  AdvanceSeconds(1.0);
  EXPECT_FLOAT_EQ(body->velocity().x, speed);
}

TEST_F(AddForceTest, WithoutARigidBodyItOnlyListensForTheBreak) {
  engine::GameObject* object = engine::GameObject::Create("Still");
  object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* still = object->AddComponent<BreakableObstacle>();
  auto* pusher = object->AddComponent<AddForce>();
  pusher->Loop = AddForce::kEndless;
  StepFrames(2);
  EXPECT_FALSE(pusher->isPushing());
  EXPECT_TRUE(still->OnBreak.HasSubscribers());
}

}  // namespace
