// Controlling tweens: kill with and without completing, complete, rewind, restart, pause, keeping
// a completed tween, relative and "from" tweens, and the value kinds.

#include "tests/platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;

// Drives single tweens through their handles and checks the value, the handle's state and the
// number of completion and kill callbacks after each call. Watched builds the usual subject, a
// linear tween of the fixture's value with both counters attached, so value divided by the end
// gives the elapsed fraction when it starts from 0. Later tests cover relative and reversed
// tweens, vector values and handles that no longer refer to a live tween.
class TweenControl : public test::TweenTest {
 protected:
  int completed = 0;
  int killed = 0;
  Tween Watched(float end, float duration) {
    return FloatTo(end, duration)
        .SetEase(Ease::Linear)
        .OnComplete(Count(completed))
        .OnKill(Count(killed));
  }
};

TEST_F(TweenControl, KillStopsWhereItIsWithoutCompleting) {
  Tween tween = Watched(10.0f, 1.0f);
  StepFrames(30);
  tween.Kill();
  // Long enough to pass the original end, so a tween that was still running would show up in value
  // or completed.
  StepFrames(60);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenControl, KillWithCompleteJumpsToTheEndAndFiresOnComplete) {
  Tween tween = Watched(10.0f, 1.0f);
  StepFrames(30);
  tween.Kill(true);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  // Further frames must not complete it a second time.
  StepFrames(60);
  EXPECT_EQ(completed, 1);
  tween.Kill(true);
  EXPECT_EQ(killed, 1) << "a dead handle does nothing";
}

TEST_F(TweenControl, CompleteJumpsToTheEndOfTheLastLoop) {
  Tween yoyo = Watched(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  float other = 0.0f;
  // Completed before any frame has run, so the start value 0 has to be read during the call: 0 + 3
  // x 3 = 9.
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 3.0f, 1.0f)
      .SetLoops(3, LoopType::Incremental)
      .Complete();
  EXPECT_EQ(other, 9.0f) << "incremental: three changes, read before the tween ever advanced";
  StepFrames(10);
  yoyo.Complete();
  EXPECT_EQ(value, 0.0f) << "a two-loop yoyo ends where it began";
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenControl, RewindPutsTheStartBackAndPauses) {
  value = 2.0f;
  Tween tween = Watched(10.0f, 1.0f).SetDelay(0.25f);
  // The delay takes 15 of the 45 frames. The other 30 are half the tween: 2 + (10 - 2) / 2 = 6.
  StepFrames(45);
  EXPECT_NEAR(value, 6.0f, 1e-3f);
  tween.Rewind();
  EXPECT_EQ(value, 2.0f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  // Delay and tween together need 75 frames, so 90 would finish it if Rewind had left it playing.
  StepFrames(90);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(completed, 0);

  tween.Restart();
  StepFrames(15);
  EXPECT_EQ(value, 2.0f) << "the delay runs again";
  StepFrames(30);
  EXPECT_NEAR(value, 6.0f, 1e-3f);
  // 15 + 30 + 30 frames add up to the 75 that one full run takes, delay included.
  StepFrames(30);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenControl, RewindAllRewindsEveryTween) {
  float a = 1.0f;
  float b = -1.0f;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 5.0f, 1.0f);
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, -5.0f, 1.0f).SetLoops(-1);
  StepFrames(20);
  // The endless tween counts as well. Both stay active but paused, which the two totals below tell
  // apart.
  EXPECT_EQ(Tweens::RewindAll(), 2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 2);
}

TEST_F(TweenControl, AutoKillOffKeepsTheCompletedTweenForRestart) {
  Tween tween = Watched(10.0f, 0.5f).SetAutoKill(false);
  // Ten frames past the end, to show that the finished tween is kept.
  StepFrames(40);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  EXPECT_FALSE(tween.IsPlaying()) << "a complete tween stays complete";
  tween.Restart();
  EXPECT_EQ(value, 0.0f);
  StepFrames(30);
  EXPECT_EQ(value, 10.0f);
  // The replay fires OnComplete again, and with auto kill off neither run ends in OnKill.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(killed, 0);
}

TEST_F(TweenControl, PauseHoldsAndPlayResumes) {
  Tween tween = Watched(10.0f, 1.0f);
  StepFrames(15);
  tween.Pause();
  // A full second passes while paused; value stays at the 2.5 reached after 15 frames.
  StepFrames(60);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  tween.Play();
  StepFrames(15);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenControl, SettingsThatShapeTheTimelineAreFixedOnceItMoves) {
  Tween tween = Watched(10.0f, 1.0f);
  StepFrames(30);
  // All three settings come too late. The tween still ends at frame 60 after one loop and is
  // released.
  tween.SetLoops(3).SetDelay(2.0f).SetAutoKill(false);
  StepFrames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenControl, RelativeEndIsAddedToTheStart) {
  value = 3.0f;
  // The 2 is a distance here, so the end is 3 + 2 = 5.
  FloatTo(2.0f, 0.5f).SetRelative();
  StepFrames(30);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenControl, FromStartsAtTheGivenValueAndGoesToTheCurrentOne) {
  value = 3.0f;
  // From swaps the ends: the tween now runs from 10 to the 3 that value held, passing 6.5 halfway.
  FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(value, 10.0f) << "jumps to the new start at once";
  StepFrames(30);
  EXPECT_NEAR(value, 6.5f, 1e-3f);
  StepFrames(30);
  EXPECT_EQ(value, 3.0f);

  // The relative start is the current value plus the given one, 3 + 2 = 5, and the tween returns
  // to 3.
  FloatTo(2.0f, 0.5f).From(/*relative=*/true);
  EXPECT_EQ(value, 5.0f);
  StepFrames(30);
  EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenControl, VirtualTweenReportsEveryValue) {
  std::vector<float> seen;
  Tweens::Virtual(2.0f, 4.0f, 0.05f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  // 0.05 s is three frames, each moving the value by 2/3. The two extra frames must report nothing
  // more.
  StepFrames(5);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 2.0f + 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(seen[1], 2.0f + 4.0f / 3.0f, 1e-3f);
  EXPECT_EQ(seen[2], 4.0f);
}

TEST_F(TweenControl, VectorAndColourTweensMoveEveryLane) {
  glm::vec2 v2(0.0f);
  glm::vec3 v3(1.0f, 2.0f, 3.0f);
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
  // The ends rise, fall or stay level by component, so lanes that were mixed up would give wrong
  // midpoints.
  Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2.0f, -2.0f), 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3.0f, 2.0f, 1.0f), 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return colour; }, [&](glm::vec4 v) { colour = v; },
             glm::vec4(0.0f, 0.5f, 1.0f, 1.0f), 1.0f)
      .SetEase(Ease::Linear);
  StepFrames(30);
  EXPECT_NEAR(v2.x, 1.0f, 1e-3f);
  EXPECT_NEAR(v2.y, -1.0f, 1e-3f);
  EXPECT_NEAR(v3.x, 2.0f, 1e-3f);
  EXPECT_NEAR(v3.y, 2.0f, 1e-3f);
  EXPECT_NEAR(v3.z, 2.0f, 1e-3f);
  EXPECT_NEAR(colour.x, 0.5f, 1e-3f);
  EXPECT_NEAR(colour.y, 0.75f, 1e-3f);
  EXPECT_NEAR(colour.z, 1.0f, 1e-3f);
  EXPECT_NEAR(colour.w, 0.5f, 1e-3f);
}

TEST_F(TweenControl, HandlesOfDeadTweensAndEmptyHandlesReadInactive) {
  Tween empty;
  EXPECT_FALSE(empty.IsActive());
  empty.Kill(true);
  empty.Restart();
  EXPECT_FALSE(empty.IsPlaying());

  // A zero duration tween is over within the two frames, leaving first as a stale handle.
  Tween first = FloatTo(1.0f, 0.0f);
  StepFrames(2);
  ASSERT_FALSE(first.IsActive());
  Tween second = FloatTo(2.0f, 1.0f);  // very likely reuses the released slot
  first.Kill();
  EXPECT_TRUE(second.IsPlaying()) << "a stale handle must not reach the slot's new tween";
}

TEST_F(TweenControl, AHandleFromAnotherWorldControlsNothingHere) {
  Tween stale;
  {
    engine::World other;
    // Made while the other world exists, so the handle outlives the world its tween belonged to.
    // Killing through it must not touch mine.
    stale = FloatTo(1.0f, 1.0f);
  }
  Tween mine = FloatTo(1.0f, 1.0f);
  stale.Kill();
  EXPECT_TRUE(mine.IsActive());
}

}  // namespace
