// Targets and robustness: kill by target or id, transform tweens that die with their object,
// setters and callbacks that destroy, kill or make tweens mid-update, throwing user code, and a
// pool that grows past its starting size.

#include "support/LogCapture.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using engine::Ease;
using engine::Tween;
using engine::Tweens;

// Checks how tweens are found and ended through their target or id, and that user code run during
// the update cannot upset the other tweens. Watch attaches three counters, which show whether a
// tween ended through its callbacks or silently, as it does when its target dies. The destruction
// tests step at least one frame after Destroy, because the object lives until that frame ends. Two
// tests make hundreds of tweens to force the pool to grow.
class TweenTargets : public test::TweenTest {
 protected:
  int updates = 0;
  int completed = 0;
  int killed = 0;
  Tween Watch(Tween tween) {
    return tween.OnUpdate(Count(updates)).OnComplete(Count(completed)).OnKill(Count(killed));
  }
};

TEST_F(TweenTargets, KillByTargetOnlyTouchesThatTarget) {
  int a = 0;
  int b = 0;
  FloatTo(1.0f, 1.0f).SetTarget(&a);
  FloatTo(1.0f, 1.0f).SetTarget(&a);
  Tween other = FloatTo(1.0f, 1.0f).SetTarget(&b);
  StepFrames(1);
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(other.IsPlaying());
  // The target's tweens are already gone, so a repeated kill finds nothing and returns 0.
  EXPECT_EQ(Tweens::Kill(&a), 0);
}

TEST_F(TweenTargets, KillByIdWithAndWithoutComplete) {
  Tween named = Watch(FloatTo(10.0f, 1.0f).SetId("intro"));
  Tween numbered = FloatTo(1.0f, 1.0f).SetId(7);
  Tween plain = FloatTo(1.0f, 1.0f);
  StepFrames(5);
  // An id that no tween carries kills nothing. String and integer ids are looked up the same way,
  // and the tween without an id is left alone.
  EXPECT_EQ(Tweens::Kill("outro"), 0);
  EXPECT_EQ(Tweens::Kill("intro", /*complete=*/true), 1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(named.IsActive());
  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_FALSE(numbered.IsActive());
  EXPECT_TRUE(plain.IsActive());
}

TEST_F(TweenTargets, TransformTweensUseTheTransformAsTarget) {
  auto* go = engine::GameObject::Create("Mover");
  engine::Transform& t = go->transform();
  Tweens::Move(t, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
  StepFrames(30);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(t.localScale().y, 2.0f, 1e-3f);
  // No SetTarget call is needed: both tweens already carry the transform's address as their
  // target.
  EXPECT_EQ(Tweens::Kill(&t), 2);
  StepFrames(30);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
}

TEST_F(TweenTargets, DestroyingTheTargetKillsTheTweenWithoutCallbacks) {
  auto* go = engine::GameObject::Create("Doomed");
  Tween move = Watch(Tweens::LocalMove(go->transform(), {0.0f, 5.0f, 0.0f}, 1.0f));
  StepFrames(10);
  ASSERT_EQ(updates, 10);
  engine::Destroy(go);  // takes effect at the end of the frame
  StepFrames(1);
  // The object still exists during the frame after Destroy is called, so the tween gets one more
  // update, its eleventh, and then stops.
  EXPECT_EQ(updates, 11);
  StepFrames(60);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(updates, 11);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 0);
}

TEST_F(TweenTargets, ASetterThatDestroysItsOwnTargetIsSafe) {
  auto* go = engine::GameObject::Create("SelfDestruct");
  const engine::Ref<engine::GameObject> ref(go);
  int writes = 0;
  // The lambda holds its own copy of ref. The first write asks for the destruction, which takes
  // effect when the frame ends, so there is no second write.
  Tween tween = Watch(Tweens::Virtual(0.0f, 1.0f, 1.0f, [&, ref](float) {
                        ++writes;
                        engine::Destroy(ref.get());
                      }).SetTarget(ref));
  StepFrames(5);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completed + killed, 0);
}

TEST_F(TweenTargets, ACallbackMayKillItsOwnTweenAndMakeNewOnes) {
  // Sized once and not resized afterwards, since the tweens below keep references to its elements.
  std::vector<float> made(200, 0.0f);
  Tween self;
  // self is declared beforehand because the callback captures it by reference. The new OnUpdate
  // takes the place of the counter set by Watch, so the lambda counts updates itself.
  self = Watch(FloatTo(10.0f, 1.0f)).OnUpdate([&] {
    // The old value is compared, so the first two updates return here and the third, which sees 2,
    // goes on.
    if (updates++ != 2) return;
    self.Kill();
    // Far past the starting reserve: the pool grows while this tween's own callback runs.
    for (float& m : made) Tweens::To([&m] { return m; }, [&m](float v) { m = v; }, 1.0f, 0.1f);
  });
  StepFrames(3);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(made[0], 0.0f) << "tweens made during the tween step wait for the next frame";
  // 0.1 s is six frames, counted from the frame after the one that made the tweens.
  StepFrames(6);
  for (float m : made) ASSERT_EQ(m, 1.0f);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTargets, CapacityIsAStartingSizeNotALimit) {
  // Both numbers are far below the 700 tweens and 60 sequences made next, so each kind has to
  // outgrow its reserve.
  Tweens::SetCapacity(4, 1);
  std::vector<float> values(700, 0.0f);
  int done = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    float& v = values[i];
    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, static_cast<float>(i), 0.25f)
        .OnComplete(Count(done));
  }
  for (int i = 0; i < 60; ++i) Tweens::NewSequence().AppendInterval(0.1f).OnComplete(Count(done));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 760);
  // 15 frames are 0.25 s, enough for the tweens and for the shorter sequences.
  StepFrames(15);
  EXPECT_EQ(done, 760);
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], static_cast<float>(i));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTargets, ThrowingSetterKillsOnlyThatTween) {
  test::LogCapture log;
  int calls = 0;
  Tween bad = Tweens::Virtual(0.0f, 1.0f, 1.0f, [&](float) {
    ++calls;
    throw std::runtime_error("broken setter");
  });
  Tween good = FloatTo(1.0f, 1.0f);
  StepFrames(3);
  // One call in three frames: the tween is dropped at the first throw and not tried again.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(good.IsPlaying());
  EXPECT_TRUE(log.Contains("broken setter"));
}

TEST_F(TweenTargets, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  test::LogCapture log;
  FloatTo(1.0f, 0.1f)
      .OnUpdate([] { throw std::runtime_error("noisy"); })
      .OnComplete(Count(completed));
  // OnUpdate throws while the tween runs its six frames, yet the value arrives and OnComplete
  // still fires.
  StepFrames(6);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(log.Contains("OnUpdate threw: noisy"));
}

TEST_F(TweenTargets, GuardAlreadyGoneKillsAtTheFirstAdvance) {
  engine::Ref<engine::GameObject> gone(engine::GameObject::Create("Gone"));
  engine::Destroy(gone.get());
  // The frame has to end before the reference expires; without it the tween would start with a
  // live target.
  StepFrames(1);
  ASSERT_TRUE(gone.expired());
  Tween tween = Watch(FloatTo(1.0f, 1.0f).SetTarget(gone));
  StepFrames(1);
  EXPECT_FALSE(tween.IsActive());
  // The target is checked before the setter runs, so not even a first value is written and no
  // callback fires.
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(updates + completed + killed, 0);
}

}  // namespace
