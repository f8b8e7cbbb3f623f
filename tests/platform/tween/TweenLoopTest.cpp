// Loops (Restart, Yoyo, Incremental) and the callbacks around them; rotation paths.

#include "tests/platform/tween/TweenTestSupport.h"

#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::Tweens;

// Steps looping tweens frame by frame and checks the value next to the counts of finished loops
// and of completions. Looping attaches both counters to a linear tween, which lets the tests tell
// the end of one loop from the end of the whole tween. The second fixture turns transforms
// instead, and compares rotations at chosen frames to show which path the turn takes, not just
// where it ends.
class TweenLoops : public test::TweenTest {
 protected:
  int steps = 0;
  int completed = 0;
  Tween Looping(float end, float duration, int loops, LoopType type) {
    return FloatTo(end, duration)
        .SetEase(Ease::Linear)
        .SetLoops(loops, type)
        .OnStepComplete(Count(steps))
        .OnComplete(Count(completed));
  }
};

TEST_F(TweenLoops, YoyoWithTwoLoopsGoesThereAndBack) {
  Tween tween = Looping(10.0f, 1.0f, 2, LoopType::Yoyo);
  // The duration spans both loops, 2 x 1 s.
  EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
  StepFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  StepFrames(30);
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  EXPECT_EQ(steps, 1);
  StepFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-3f) << "on the way back";
  // Stops at frame 119, one short of the end, to pin completion to exactly frame 120.
  StepFrames(29);
  EXPECT_EQ(completed, 0);
  StepFrames(1);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenLoops, RestartLoopsJumpBackAndCompleteOnceAfterTheLast) {
  Tween tween = Looping(10.0f, 0.5f, 3, LoopType::Restart);
  // A loop is 30 frames, so frame 31 is one frame into the second: 10 / 30.
  StepFrames(31);
  EXPECT_NEAR(value, 10.0f / 30.0f, 1e-3f) << "the second loop starts over";
  EXPECT_EQ(steps, 1);
  StepFrames(30);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completed, 0);
  // 31 + 30 + 29 = 90 frames, the end of the third loop. The last loop counts as a step and also
  // completes the tween.
  StepFrames(29);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
  StepFrames(60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenLoops, EndlessLoopsNeverComplete) {
  Tween tween = Looping(1.0f, 0.1f, -1, LoopType::Restart);
  StepFrames(600);
  EXPECT_TRUE(tween.IsPlaying());
  // 0.1 s is six frames, so 600 frames finish 100 loops.
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(completed, 0);
  // An endless tween has no last loop to jump to, so the call leaves it playing.
  tween.Complete();
  EXPECT_TRUE(tween.IsPlaying()) << "an endless tween cannot be completed";
}

TEST_F(TweenLoops, IncrementalLoopsAddTheSameChangeEachTime) {
  value = 1.0f;
  // From 1 to 3 is a change of 2 per loop. Frame 45 is one and a half loops, 1 + 2 + 1 = 4, and
  // frame 90 is three, 1 + 3 x 2 = 7.
  Tween tween = Looping(3.0f, 0.5f, 3, LoopType::Incremental);
  StepFrames(15);
  EXPECT_NEAR(value, 2.0f, 1e-3f);
  StepFrames(30);
  EXPECT_NEAR(value, 4.0f, 1e-3f);
  StepFrames(45);
  EXPECT_NEAR(value, 7.0f, 1e-3f) << "start + 3 x change";
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(tween.Elapsed(), 0.0f, 1e-6f) << "dead handles read zero";
}

TEST_F(TweenLoops, ALongFrameCrossingSeveralLoopsCountsEachStep) {
  Looping(1.0f, 0.1f, 5, LoopType::Restart);
  world.Frame(0.25);  // made before the first frame, so it advances in this one
  // 0.25 s covers two and a half loops of 0.1 s: two steps, with the value halfway through the
  // third.
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  world.Frame(1.0);  // a third of a second (the catch-up cap) covers the remaining loops
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value, 1.0f);
}

class RotationTween : public test::TweenTest {
 protected:
  engine::Transform& MakeTurned(glm::vec3 euler) {
    auto* go = engine::GameObject::Create("Turned");
    // The angles are set before any tween is made, so a tween on this transform starts from them.
    go->transform().SetLocalEulerAngles(euler);
    return go->transform();
  }
};

TEST_F(RotationTween, TakesTheShortestWayByDefault) {
  engine::Transform& t = MakeTurned({0.0f, 350.0f, 0.0f});
  // From 350 to 10 is 20 degrees by the short way, so a quarter of the time gives 355 and half
  // gives 0.
  Tweens::LocalRotate(t, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  StepFrames(15);
  EXPECT_TRUE(test::SameRotation(t.localRotation(), engine::QuatFromEuler({0, 355, 0})));
  StepFrames(15);
  EXPECT_TRUE(test::SameRotation(t.localRotation(), engine::QuatFromEuler({0, 0, 0})))
      << "through 0, not the long way round";
  StepFrames(30);
  EXPECT_TRUE(test::SameRotation(t.localRotation(), engine::QuatFromEuler({0, 10, 0})));
}

TEST_F(RotationTween, Beyond360TurnsThroughTheWholeDifference) {
  engine::Transform& fast = MakeTurned({0.0f, 0.0f, 0.0f});
  engine::Transform& full = MakeTurned({0.0f, 0.0f, 0.0f});
  Tweens::LocalRotate(fast, {0.0f, 720.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalRotate(full, {0.0f, 720.0f, 0.0f}, 1.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  // A quarter of 720 is 180, which the full turn shows while the default mode has not moved.
  StepFrames(15);
  EXPECT_TRUE(test::SameRotation(full.localRotation(), engine::QuatFromEuler({0, 180, 0})));
  EXPECT_TRUE(test::SameRotation(fast.localRotation(), engine::QuatFromEuler({0, 0, 0})))
      << "720 wraps to 0: nothing to turn";
  // Frame 22 of 60 gives 720 x 22 / 60 = 264 degrees.
  StepFrames(7);
  EXPECT_TRUE(test::SameRotation(full.localRotation(), engine::QuatFromEuler({0, 264, 0})));
}

TEST_F(RotationTween, IncrementalEndlessTurnTowardZeroKeepsAConstantRate) {
  // Start at yaw 90 and "turn to 0" in 0.5 s, looping incrementally: -3 degrees every frame,
  // for ever, straight through every loop boundary.
  engine::Transform& t = MakeTurned({0.0f, 90.0f, 0.0f});
  Tween spin = Tweens::LocalRotate(t, {0.0f, 0.0f, 0.0f}, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental);
  // 90 degrees over 30 frames is 3 per frame. A hundred frames cross three loop boundaries and go
  // below zero, to 90 - 300 = -210. The assert stops at the first wrong frame, so a jump at a
  // boundary is reported where it happens.
  for (int f = 1; f <= 100; ++f) {
    StepFrames(1);
    ASSERT_TRUE(test::SameRotation(t.localRotation(), engine::QuatFromEuler({0, 90 - 3 * f, 0})))
        << "frame " << f;
  }
  EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(RotationTween, WorldRotateOfAChildCountsTheParent) {
  auto* parent = engine::GameObject::Create("Parent");
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  auto* child = engine::GameObject::Create("Child", parent);
  // The end is given in world space. Under a parent turned by 90, the child needs a local yaw of
  // 180 - 90 = 90.
  Tweens::Rotate(child->transform(), {0, 180, 0}, 0.5f);
  StepFrames(30);
  EXPECT_TRUE(
      test::SameRotation(child->transform().rotation(), engine::QuatFromEuler({0, 180, 0})));
  EXPECT_TRUE(
      test::SameRotation(child->transform().localRotation(), engine::QuatFromEuler({0, 90, 0})));
}

}  // namespace
