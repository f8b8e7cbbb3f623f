// The camera rig: the smooth-damp spring, the follow components and the start-pose memory.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "game/CameraController.h"
#include "game/CameraFollow.h"
#include "game/PlayerFollow.h"
#include "game/SmoothDamp.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using Qivo::CameraController;
using Qivo::CameraFollow;
using Qivo::PlayerFollow;
using Qivo::SmoothDamp;

// Checks camera movement at three levels: the smoothing function by itself against the exact
// spring formula, the follow components on objects stepped frame by frame, and the controller that
// records a start pose and puts it back. Objects are placed and fields set first, and frames are
// stepped afterwards, because the components do their work when a frame runs. The smoothing
// function keeps its state in a velocity passed by reference, and a follower has a velocity of its
// own that lasts between frames, so it is cleared wherever a test starts afresh.
constexpr float kFrame = static_cast<float>(test::kFrame);

// The tolerance applies to each axis separately, not to the distance, and a failure names the axis
// that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- SmoothDamp -----------------------------------------------------------------------------

TEST(SmoothDampTest, TracksTheCriticallyDampedSpringWithoutOvershooting) {
  constexpr float kSmoothTime = 0.3f;
  // The spring's angular frequency, 2 / 0.3 = 6.67 per second. A longer smooth time makes it
  // softer.
  constexpr float kOmega = 2.0f / kSmoothTime;
  glm::vec3 position(0.0f);
  glm::vec3 velocity(0.0f);
  // One axis goes up and the other down, so both signs of movement are covered.
  const glm::vec3 target(10.0f, -4.0f, 0.0f);
  float previousX = 0.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    position = SmoothDamp(position, target, velocity, kSmoothTime, kFrame);
    // Worked out from the frame number rather than summed, so rounding errors do not pile up over
    // the run.
    const float t = frame * kFrame;
    // The exact critically damped approach from rest: the polynomial stays within a hair of it.
    const float remaining = (1.0f + kOmega * t) * std::exp(-kOmega * t);
    // `remaining` is the share of the way still to go. At t = 0.3 s it is (1 + 2) * exp(-2) =
    // 0.406, so x should be near 5.94.
    ASSERT_NEAR(position.x, 10.0f * (1.0f - remaining), 0.02f) << "frame " << frame;
    ASSERT_NEAR(position.y, -4.0f * (1.0f - remaining), 0.01f) << "frame " << frame;
    ASSERT_GE(position.x, previousX) << "a critically damped spring never turns back";
    ASSERT_LE(position.x, 10.0f);
    previousX = position.x;
  }
  ExpectNear(position, target, 1e-3f);
}

TEST(SmoothDampTest, AStepThatWouldPassTheGoalStopsOnIt) {
  // Damping alone would not hold this back: the exact spring would be near x = 5.3 after 0.1 s,
  // well past the goal.
  glm::vec3 velocity(100.0f, 0.0f, 0.0f);  // far too fast towards the goal at x = 1
  const glm::vec3 out =
      SmoothDamp(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), velocity, 0.3f, 0.1f);
  EXPECT_EQ(out, glm::vec3(1.0f, 0.0f, 0.0f));
  // The speed has to go as well as the overshoot, or the next step would start from the goal and
  // run past it.
  EXPECT_EQ(velocity, glm::vec3(0.0f));
}

TEST(SmoothDampTest, NoTimeMeansNoMove) {
  glm::vec3 velocity(0.0f);
  const glm::vec3 start(2.0f, 3.0f, 4.0f);
  // A velocity found by dividing by the time step would not be a number here, so the exact
  // comparisons cover the zero step for both results.
  EXPECT_EQ(SmoothDamp(start, glm::vec3(0.0f), velocity, 0.3f, 0.0f), start);
  EXPECT_EQ(velocity, glm::vec3(0.0f));
}

// ---- CameraFollow and PlayerFollow ----------------------------------------------------------

class CameraFollowTest : public test::EngineTest {
 protected:
  void SetUp() override { follow->Target = target; }

  // Members are initialised in the order they are declared, after the base fixture and before
  // SetUp, so `rig` must stay above `follow`, which is added to it.
  GameObject* target = GameObject::Create("Knife");
  GameObject* rig = GameObject::Create("Rig");
  CameraFollow* follow = rig->AddComponent<CameraFollow>();
};

TEST_F(CameraFollowTest, FollowsTheTargetOnlyOnTheChosenAxes) {
  struct Case {
    glm::vec3 axis;
    glm::vec3 expected;
  };
  const glm::vec3 start(5.0f, 0.0f, -10.0f);
  const Case cases[] = {
      {{0.0f, 1.0f, 0.0f}, {5.0f, 4.0f, -10.0f}},  // height only
      {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 2.0f}},
      {{-2.0f, 0.5f, 0.0f}, {1.0f, 4.0f, -10.0f}},  // any non-zero component counts
      {{0.0f, 0.0f, 0.0f}, start},
  };
  target->transform().SetPosition({1.0f, 3.0f, 2.0f});
  // With the target at (1, 3, 2) the goal becomes (1, 4, 2). Each case expects those values on its
  // followed axes and the start values on the others.
  follow->offset = {0.0f, 1.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z);
    rig->transform().SetPosition(start);
    // Speed left from the case before would carry into this one and spoil its first frame.
    follow->velocity = glm::vec3(0.0f);
    follow->Axis = c.axis;
    StepFrames(1);
    const glm::vec3 afterOne = rig->transform().position();
    for (int axis = 0; axis < 3; ++axis) {
      if (c.axis[axis] == 0.0f) {
        // Compared exactly: an axis that is not followed must not be touched at all, not even by
        // rounding.
        EXPECT_EQ(afterOne[axis], start[axis]) << "axis " << axis;
      }
    }
    // With no axis chosen the expected place is the start itself, so there is no easing to look
    // for.
    if (c.axis != glm::vec3(0.0f)) {
      EXPECT_NE(afterOne, c.expected) << "it eases, not jumps";
    }
    AdvanceSeconds(3.0);
    ExpectNear(rig->transform().position(), c.expected, 1e-3f);
  }
}

// Moves the knife during Update, as the physics and controls do before the camera runs.
class Mover : public engine::Component {
 public:
  // One metre per frame, so the target's x equals the number of frames run.
  void Update() override { transform().Translate({1.0f, 0.0f, 0.0f}, engine::Space::World); }
};

TEST_F(CameraFollowTest, SeesWhereTheTargetGotToInTheSameFrame) {
  target->AddComponent<Mover>();
  follow->Axis = {1.0f, 0.0f, 0.0f};
  follow->SmoothTime = 0.0001f;  // as stiff as it gets: lands on the goal every frame
  StepFrames(3);
  // A follower that ran before the target's Update would be one frame behind, at x = 2.
  EXPECT_NEAR(rig->transform().position().x, 3.0f, 1e-3f);
}

TEST_F(CameraFollowTest, SetupOffsetKeepsThePresentFraming) {
  target->transform().SetPosition({1.0f, 2.0f, 3.0f});
  rig->transform().SetPosition({1.5f, 6.0f, -7.0f});
  follow->SetupOffset();
  // The offset is the rig's position less the target's: (1.5 - 1, 6 - 2, -7 - 3).
  EXPECT_EQ(follow->offset, glm::vec3(0.5f, 4.0f, -10.0f));

  follow->Axis = {1.0f, 1.0f, 1.0f};
  target->transform().SetPosition({11.0f, 2.0f, 3.0f});
  // The target moved 10 along x, so the rig should settle 10 further on, with the gap between them
  // unchanged.
  AdvanceSeconds(3.0);
  ExpectNear(rig->transform().position(), {11.5f, 6.0f, -7.0f}, 1e-3f);
}

TEST_F(CameraFollowTest, WithoutATargetNothingMovesAndOneWarningIsLogged) {
  // Undoes the target given in SetUp.
  follow->Target.reset();
  test::LogCapture log;
  follow->Axis = {1.0f, 1.0f, 1.0f};  // and no Target set in the scene
  rig->transform().SetPosition({1.0f, 2.0f, 3.0f});
  StepFrames(10);
  follow->SetupOffset();
  EXPECT_EQ(rig->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(follow->offset, glm::vec3(0.0f));
  // Ten frames and a SetupOffset call all lacked a target, yet one line is logged. The ASSERT also
  // guards the index below.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].message.find("no target"), std::string::npos);
}

TEST_F(CameraFollowTest, PlayerFollowStaysUnderTheTargetAtItsOwnHeight) {
  GameObject* shadow = GameObject::Create("Shadow");
  shadow->transform().SetPosition({0.0f, 0.25f, 0.0f});
  auto* under = shadow->AddComponent<PlayerFollow>();
  under->Target = target;
  target->transform().SetPosition({3.0f, 7.0f, -2.0f});
  StepFrames(1);
  // Exact after a single frame: this follower does not ease, and takes x and z from the target
  // while keeping its own y.
  EXPECT_EQ(shadow->transform().position(), glm::vec3(3.0f, 0.25f, -2.0f));
  target->transform().SetPosition({-1.0f, 9.0f, 4.0f});
  StepFrames(1);
  EXPECT_EQ(shadow->transform().position(), glm::vec3(-1.0f, 0.25f, 4.0f));
}

// ---- CameraController -----------------------------------------------------------------------

class CameraControllerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // Under a turned parent, so local position and world angles differ from their other halves.
    holder->transform().SetPosition({0.0f, 10.0f, 0.0f});
    holder->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    controller = rig->AddComponent<CameraController>();
    controller->originPosition = {9.0f, 9.0f, 9.0f};  // as serialised: the recording wins
    // Placed after creation, as a scene builder may: the pose before the first frame counts.
    rig->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    rig->transform().SetEulerAngles({10.0f, 20.0f, 0.0f});
  }

  GameObject* holder = GameObject::Create("Holder");
  GameObject* rig = GameObject::Create("CameraRig", holder);
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, ResetPutsBackThePoseRecordedBeforeTheFirstFrame) {
  // The instance can be reached before any frame has run.
  EXPECT_EQ(CameraController::Instance(), controller);
  StepFrames(1);
  ExpectNear(controller->originPosition, {1.0f, 2.0f, 3.0f}, 1e-5f);
  ExpectNear(controller->originRotation, {10.0f, 20.0f, 0.0f}, 1e-3f);

  rig->transform().SetLocalPosition({-4.0f, 0.0f, 8.0f});
  rig->transform().SetEulerAngles({0.0f, 200.0f, 30.0f});
  controller->Reset();
  // No frame is stepped after Reset, so the pose is put back by the call itself.
  ExpectNear(rig->transform().localPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f);
  ExpectNear(rig->transform().eulerAngles(), {10.0f, 20.0f, 0.0f}, 1e-3f);
}

TEST_F(CameraControllerTest, ALevelsHeightTweenLandsAfterTheReset) {
  StepFrames(1);
  rig->transform().SetPosition({40.0f, 1.0f, 5.0f});  // where the last level left it
  // The level load starts a zero-length tween to the new start height, then READY resets.
  engine::Transform& place = rig->transform();
  // The setter reads the position afresh and replaces y only, so the x and z that Reset restores
  // in the meantime survive the tween.
  engine::Tweens::To([&place] { return place.position().y; },
                     [&place](float y) {
                       glm::vec3 p = place.position();
                       place.SetPosition({p.x, y, p.z});
                     },
                     7.5f, 0.0f);
  // Called while the tween is still pending. Even at zero length it lands in the next frame, after
  // the reset.
  controller->Reset();
  StepFrames(1);
  // The recorded pose is local, so it goes through the parent to be compared in world space. Its
  // own height would be 10 + 2 = 12, so a y of 7.5 can only come from the tween.
  const glm::vec3 recorded = holder->transform().TransformPoint({1.0f, 2.0f, 3.0f});
  ExpectNear(rig->transform().position(), {recorded.x, 7.5f, recorded.z}, 1e-4f);
  ExpectNear(rig->transform().eulerAngles(), {10.0f, 20.0f, 0.0f}, 1e-3f);
}

}  // namespace
