/*
 * Each test places a body, pushes, turns or moves it, advances the simulation with fixed steps of
 * 0.02 s and compares the result with a value worked out by hand. The shared fixture builds two
 * bodies: a floating unit box, where gravity cannot blur a velocity, and an off-centre knife for
 * moments and frozen axes. Order matters throughout: some effects must show before a step, others
 * just after one, so where Step is called is part of what is tested. The last test builds its own
 * world twice and compares the two runs exactly.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::BoxCollider;
using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

class PhysicsBodyTest : public test::PhysicsTest {
 protected:
  // A floating body (no gravity) made of one unit box.
  Rigidbody* Floating(float mass = 1.0f) {
    GameObject* go = DynamicBox("body", glm::vec3(0.0f, 10.0f, 0.0f), mass);
    auto* body = go->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }

  // A knife-like body: a 0.2 x 1.0 x 0.1 blade above its origin and a 0.1 x 0.4 x 0.1 hilt below.
  GameObject* Knife(RigidbodyConstraints constraints) {
    // The two boxes have no Rigidbody of their own and hang under the one that does, so they count
    // as one body of mass 2. SetLocalPosition is what places them; the zero position passed to
    // StaticBox does not last.
    GameObject* knife = GameObject::Create("knife");
    knife->transform().SetPosition(glm::vec3(1.0f, 10.0f, 2.0f));
    auto* body = knife->AddComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->SetConstraints(constraints);
    StaticBox("blade", glm::vec3(0.0f), glm::vec3(0.2f, 1.0f, 0.1f), knife)
        ->transform()
        .SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f));
    StaticBox("hilt", glm::vec3(0.0f), glm::vec3(0.1f, 0.4f, 0.1f), knife)
        ->transform()
        .SetLocalPosition(glm::vec3(0.0f, -0.2f, 0.0f));
    return knife;
  }

  // The knife's moment of inertia about z through its centre of mass, worked out by hand: mass
  // shared by volume (blade 0.02, hilt 0.004), box moments (a^2 + b^2) m / 12, parallel axes.
  static float KnifeInertiaZ(float mass) {
    // For a mass of 2 the blade takes 1.6667 and the hilt 0.3333, which puts the centre of mass
    // 0.3833 above the origin. The boxes' own moments add up to 0.1492 and the parallel-axis
    // shifts to 0.1361, so the result is about 0.2853. Changing a box in Knife means changing
    // these numbers too.
    const float blade = mass * 0.02f / 0.024f;
    const float hilt = mass * 0.004f / 0.024f;
    const float com = (blade * 0.5f + hilt * -0.2f) / mass;
    const float own = blade * (0.04f + 1.0f) / 12.0f + hilt * (0.01f + 0.16f) / 12.0f;
    const float shift = blade * (0.5f - com) * (0.5f - com) + hilt * (-0.2f - com) * (-0.2f - com);
    return own + shift;
  }
};

// The push is made while the body is kinematic and must be dropped, not saved up: had it been
// kept, the body would shoot upwards at about 98 once dynamic instead of falling.
TEST_F(PhysicsBodyTest, KinematicBodyIgnoresGravityAndFallsOnceMadeDynamic) {
  GameObject* go = DynamicBox("body", glm::vec3(0.0f, 5.0f, 0.0f));
  auto* body = go->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->AddForce(glm::vec3(0.0f, 100.0f, 0.0f), ForceMode::VelocityChange);  // ignored
  Step(50);
  EXPECT_EQ(go->transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));

  body->SetIsKinematic(false);
  Step(10);
  // Ten steps of 0.02 s under gravity give -1.962.
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.2f, 1e-4f);
  EXPECT_LT(go->transform().position().y, 5.0f);
}

TEST_F(PhysicsBodyTest, KinematicMovePositionArrivesInOneStepWithTheMatchingVelocity) {
  GameObject* go = DynamicBox("body", glm::vec3(0.0f, 5.0f, 0.0f));
  auto* body = go->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Step(1);
  body->MovePosition(glm::vec3(0.1f, 5.0f, 0.0f));
  Step(1);
  EXPECT_NEAR(go->transform().position().x, 0.1f, 1e-6f);
  // The velocity is the distance over the step time: 0.1 / 0.02 = 5.
  EXPECT_NEAR(body->velocity().x, 0.1f / 0.02f, 1e-3f);
}

struct ForceCase {
  ForceMode mode;
  float mass;
  float expected;  // x velocity after a push of 2 along x (and one step for the continuous modes)
};

class PhysicsForceModeTest : public PhysicsBodyTest,
                             public ::testing::WithParamInterface<ForceCase> {};

// Impulse and VelocityChange act inside AddForce, while Force and Acceleration are held until the
// next step. The single Step before the first check lets both kinds share one expected value.
TEST_P(PhysicsForceModeTest, PushChangesVelocityByTheModesRule) {
  const ForceCase& c = GetParam();
  Rigidbody* body = Floating(c.mass);
  body->AddForce(glm::vec3(2.0f, 0.0f, 0.0f), c.mode);
  const bool continuous = c.mode == ForceMode::Force || c.mode == ForceMode::Acceleration;
  if (continuous) {
    EXPECT_EQ(body->velocity().x, 0.0f);  // waits for the step
  }
  Step(1);
  EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f);
  // A force that stayed on would keep adding up: the Force case with mass 0.5 would go from 0.08
  // to 0.32 over these three steps.
  Step(3);  // applied once, not every step
  EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f);
}

// Only Impulse and Force divide by the mass, and only Force and Acceleration multiply by the step
// time. A push of 2 as an Impulse gives 2 / 0.5 = 4 or 2 / 4 = 0.5; as a Force it gives 0.08 or
// 0.01; as an Acceleration it gives 0.04 for both masses.
INSTANTIATE_TEST_SUITE_P(Masses, PhysicsForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::VelocityChange, 0.5f, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f, 2.0f},
                                           ForceCase{ForceMode::Impulse, 0.5f, 4.0f},
                                           ForceCase{ForceMode::Impulse, 4.0f, 0.5f},
                                           ForceCase{ForceMode::Force, 0.5f, 2.0f * 0.02f / 0.5f},
                                           ForceCase{ForceMode::Force, 4.0f, 2.0f * 0.02f / 4.0f},
                                           ForceCase{ForceMode::Acceleration, 0.5f, 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4.0f, 2.0f * 0.02f}));

// No step is taken here: 8 / 4 gives 2 at once, and the velocity change adds 1 on top whatever the
// mass.
TEST_F(PhysicsBodyTest, ImpulseAndVelocityChangeShowAtOnce) {
  Rigidbody* body = Floating(4.0f);
  body->AddForce(glm::vec3(0.0f, 8.0f, 0.0f), ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().y, 2.0f, 1e-6f);
  body->AddForce(glm::vec3(0.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
  EXPECT_NEAR(body->velocity().y, 3.0f, 1e-6f);
}

// The angular value comes first, so DragCase{6.0f, 0.0f} slows the spin and leaves the linear
// velocity alone.
struct DragCase {
  float angularDrag;
  float linearDrag;
};

class PhysicsDragTest : public PhysicsBodyTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PhysicsDragTest, EachStepScalesVelocitiesByOneOverOnePlusDtTimesDrag) {
  Rigidbody* body = Floating();
  body->SetAngularDrag(GetParam().angularDrag);
  body->SetDrag(GetParam().linearDrag);
  body->SetAngularVelocity(glm::vec3(0.0f, 0.0f, 5.0f));
  body->SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));
  // With a drag of 6 the factor is 1 / 1.12, about 0.893 a step, so a spin of 5 is down to about
  // 0.017 after 50 steps. Checking every step against a power of the factor also catches an error
  // that builds up slowly.
  const double spin = 1.0 / (1.0 + 0.02 * GetParam().angularDrag);
  const double slow = 1.0 / (1.0 + 0.02 * GetParam().linearDrag);
  for (int n = 1; n <= 50; ++n) {
    Step(1);
    ASSERT_NEAR(body->angularVelocity().z, 5.0 * std::pow(spin, n), 5e-5 * 5.0) << n;
    ASSERT_NEAR(body->velocity().x, 3.0 * std::pow(slow, n), 5e-5 * 3.0) << n;
  }
  EXPECT_EQ(body->angularVelocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Drags, PhysicsDragTest,
                         ::testing::Values(DragCase{6.0f, 0.0f}, DragCase{0.05f, 0.5f}));

TEST_F(PhysicsBodyTest, SpinIsCappedAtTheMaximumAngularVelocity) {
  Rigidbody* body = Floating();
  // Without this, drag would take more than the tolerance of 1e-4 off the 30 expected at the end.
  body->SetAngularDrag(0.0f);
  body->SetAngularVelocity(glm::vec3(0.0f, 30.0f, 0.0f));
  Step(1);
  EXPECT_NEAR(body->angularVelocity().y, 7.0f, 1e-4f);
  body->SetMaxAngularVelocity(50.0f);
  // The first step has already cut the stored spin to 7, so raising the limit alone would not
  // bring 30 back; it has to be set again.
  body->SetAngularVelocity(glm::vec3(0.0f, 30.0f, 0.0f));
  Step(1);
  EXPECT_NEAR(body->angularVelocity().y, 30.0f, 1e-4f);
}

// ---- Inertia and constraints ---------------------------------------------------------------

class PhysicsInertiaTest : public PhysicsBodyTest,
                           public ::testing::WithParamInterface<RigidbodyConstraints> {};

// The body is turned and then read with no step between, so its getters must already reflect the
// new transform. A turn about z leaves the moment about z as it was, which is why the hand-worked
// value still holds.
TEST_P(PhysicsInertiaTest, RelativeTorqueImpulseDividesByTheMomentAboutTheCentreOfMass) {
  GameObject* knife = Knife(GetParam());
  auto* body = knife->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  knife->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, 30.0f));
  const float inertia = KnifeInertiaZ(2.0f);
  EXPECT_NEAR(body->inertiaTensor().z, inertia, 1e-4f);
  // The centre of mass sits on the blade side of the origin, turned with the knife.
  const float com = (2.0f * 0.02f / 0.024f * 0.5f + 2.0f * 0.004f / 0.024f * -0.2f) / 2.0f;
  // Turned by 30 degrees, the offset of 0.3833 along y becomes about (-0.192, 0.332, 0).
  const glm::vec3 expectedCom =
      glm::vec3(1.0f, 10.0f, 2.0f) + knife->transform().rotation() * glm::vec3(0.0f, com, 0.0f);
  EXPECT_NEAR(glm::distance(body->worldCenterOfMass(), expectedCom), 0.0f, 1e-5f);

  body->AddRelativeTorque(glm::vec3(0.0f, 0.0f, 0.01f), ForceMode::Impulse);
  EXPECT_NEAR(body->angularVelocity().z, 0.01f / inertia, 1e-3f * 0.01f / inertia);
  // Both boxes are offset along y alone, so z is a principal axis and a torque about it must not
  // leak into x or y. It also makes the free and the frozen case share one answer.
  EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-6f);
  EXPECT_NEAR(body->angularVelocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Constraints, PhysicsInertiaTest,
                         ::testing::Values(RigidbodyConstraints::None,
                                           RigidbodyConstraints::FreezePositionZ |
                                               RigidbodyConstraints::FreezeRotationX |
                                               RigidbodyConstraints::FreezeRotationY));

TEST_F(PhysicsBodyTest, FrozenTiltTurnsWithTheMomentAboutZEvenWhenPrincipalAxesAreTilted) {
  // Two cubes offset along (0, 1, 1): the products of inertia tip the principal axes about x,
  // yet a body that may only turn about z must answer with its plain moment about z.
  GameObject* go = GameObject::Create("dumbbell");
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(2.0f);
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
  StaticBox("a", glm::vec3(0.0f), glm::vec3(0.5f), go)
      ->transform()
      .SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.5f));
  StaticBox("b", glm::vec3(0.0f), glm::vec3(0.5f), go)
      ->transform()
      .SetLocalPosition(glm::vec3(0.0f, -0.5f, -0.5f));
  const float izz = 2.0f * (0.5f / 12.0f + 0.25f);  // two 1 kg cubes, each 0.5 from the z axis
  // The moment is 2 * (0.0417 + 0.25) = 0.5833, so the spin is about 0.171. A free body would
  // answer with about 0.646, because the product of inertia of 0.5 couples y and z; simply zeroing
  // x and y of that answer would fail here.
  body->AddTorque(glm::vec3(0.0f, 0.0f, 0.1f), ForceMode::Impulse);
  EXPECT_NEAR(body->angularVelocity().z, 0.1f / izz, 1e-4f);
  // Clears the spin from the impulse, so that the next check measures the continuous torque alone:
  // 0.1 * 0.02 / 0.5833, about 0.0034.
  body->SetAngularVelocity(glm::vec3(0.0f));
  body->AddTorque(glm::vec3(0.0f, 0.0f, 0.1f), ForceMode::Force);
  Step(1);
  EXPECT_NEAR(body->angularVelocity().z, 0.1f * 0.02f / izz, 1e-5f);
}

TEST_F(PhysicsBodyTest, FrozenDepthAndTiltStayFixedWhileTheKnifeSpinsAboutZ) {
  GameObject* knife =
      Knife(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
            RigidbodyConstraints::FreezeRotationY);
  auto* body = knife->GetComponent<Rigidbody>();
  StaticBox("ramp", glm::vec3(1.0f, 7.0f, 2.0f), glm::vec3(3.0f, 0.2f, 3.0f))
      ->transform()
      .SetEulerAngles(glm::vec3(20.0f, 10.0f, 15.0f));
  body->SetVelocity(glm::vec3(0.5f, 2.0f, 3.0f));
  // The frozen part of a velocity is dropped by the setter itself, before any step.
  EXPECT_EQ(body->velocity().z, 0.0f);
  // A tilted torque and a landing on a tilted ramp would both tip a free body.
  body->AddRelativeTorque(glm::vec3(0.3f, 0.2f, 0.05f), ForceMode::Impulse);
  float turned = 0.0f;
  // Three seconds are enough for the knife to rise a little, fall about 2.5 onto the ramp and stay
  // in contact for a while, so the frozen axes are tested in flight and under contact.
  for (int i = 0; i < 150; ++i) {
    Step(1);
    const glm::quat q = knife->transform().rotation();
    ASSERT_EQ(knife->transform().position().z, 2.0f) << i;
    ASSERT_NEAR(q.x, 0.0f, 1e-5f) << i;
    ASSERT_NEAR(q.y, 0.0f, 1e-5f) << i;
    ASSERT_EQ(body->angularVelocity().x, 0.0f) << i;
    ASSERT_EQ(body->angularVelocity().y, 0.0f) << i;
    // The largest turn is kept because contact may spin the knife back. q.z is the sine of half
    // the angle, so 0.1 means about 11 degrees; this shows that freezing x and y did not lock z as
    // well.
    turned = std::max(turned, std::abs(q.z));
  }
  EXPECT_GT(turned, 0.1f);
}

// ---- Transforms and determinism ------------------------------------------------------------

TEST_F(PhysicsBodyTest, SettingTheTransformTeleportsTheBody) {
  // After six steps of falling the body moves only about 0.024 a step, well inside the 0.1
  // allowed. If the simulation wrote its own pose back over the new one, y would still be near 5.
  GameObject* go = DynamicBox("body", glm::vec3(0.0f, 5.0f, 0.0f));
  Step(5);
  go->transform().SetPosition(glm::vec3(3.0f, 20.0f, 0.0f));
  Step(1);
  EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(go->transform().position().y, 20.0f, 0.1f);
}

TEST_F(PhysicsBodyTest, TheSameSceneReplaysBitForBit) {
  // The world is local to the lambda and ends with it, so the second run starts from nothing the
  // first one left. Only floats are returned, since the objects belong to the world that is gone.
  auto run = [] {
    engine::World replay{engine::WorldConfig{.seed = 7}};
    auto& physics = engine::PhysicsWorld::Of(replay);
    GameObject* floor = GameObject::Create("floor");
    floor->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 12; ++i) {
      GameObject* go = GameObject::Create(std::string("b").append(std::to_string(i)));
      go->transform().SetPosition(glm::vec3(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)));
      go->transform().SetEulerAngles(glm::vec3(10.0f * i, 5.0f * i, 0.0f));
      // Boxes and spheres alternate, so the replay covers contacts between both shapes as well as
      // with the floor.
      if (i % 2) {
        go->AddComponent<BoxCollider>();
      } else {
        go->AddComponent<engine::SphereCollider>();
      }
      go->AddComponent<Rigidbody>()->SetAngularVelocity(glm::vec3(0.1f * i, 0.0f, 1.0f));
      bodies.push_back(go);
    }
    for (int s = 0; s < 200; ++s) physics.FixedStep(0.02f);
    std::vector<float> state;
    for (GameObject* go : bodies) {
      const glm::vec3 p = go->transform().position();
      const glm::quat q = go->transform().rotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  EXPECT_EQ(first, second);
  // Each body takes seven floats, so indices 1, 8, 15 and so on are the heights. Two equal runs
  // would prove little if everything had missed the floor and fallen freely.
  for (size_t i = 1; i < first.size(); i += 7) EXPECT_GT(first[i], 0.0f);  // all on the floor
}

}  // namespace
