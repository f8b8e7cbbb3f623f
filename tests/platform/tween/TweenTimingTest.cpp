// When tweens move: the frame after they are made, in the tween step between Update and
// LateUpdate, after their delay (reading the start value then), and on scaled or unscaled time.

#include "tests/platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Tween;
using engine::Tweens;

// Steps the frame loop by exact counts and checks what tweens and delayed calls have done by then.
// At the 60 frames a second the expected values assume, 0.5 s is 30 steps. Tests that care where
// in a frame a tween is made create it from the recorder's onUpdate or onLateUpdate hook; the
// others create it between frames, so the next step already moves it. Callbacks report back
// through counters, frame numbers or the shared journal.
class TweenTiming : public test::TweenTest {
 protected:
  std::vector<std::string> journal;
  test::FrameJournalComponent* recorder = nullptr;

  void SetUp() override {
    recorder = engine::GameObject::Create("Recorder")->AddComponent<test::FrameJournalComponent>();
    // Has to be set before the first frame, because the recorder's Update and LateUpdate write
    // through this pointer without checking it.
    recorder->journal = &journal;
  }
};

TEST_F(TweenTiming, ZeroLengthTweenCompletesInTheNextFrameAfterUpdate) {
  recorder->onUpdate = [&](int64_t f) {
    // The hook runs every frame, so without this guard each Update would make another tween and
    // add more Complete lines.
    if (f != 1) return;
    FloatTo(5.0f, 0.0f).OnComplete([&] { journal.push_back(FrameLine("Complete")); });
  };
  StepFrames(1);
  EXPECT_EQ(value, 0.0f) << "a tween does not move in the frame it was made";
  StepFrames(2);
  EXPECT_EQ(value, 5.0f);
  const std::vector<std::string> expected = {"Update 1",    "LateUpdate 1", "Update 2",
                                             "Complete 2",  "LateUpdate 2", "Update 3",
                                             "LateUpdate 3"};
  EXPECT_EQ(journal, expected);
}

TEST_F(TweenTiming, TweenMadeInLateUpdateFirstMovesNextFrame) {
  recorder->onLateUpdate = [&](int64_t f) {
    if (f == 1) FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  };
  StepFrames(1);
  EXPECT_EQ(value, 0.0f);
  StepFrames(1);
  EXPECT_NEAR(value, 10.0f / 60.0f, 1e-4f) << "one frame's worth, not two";
}

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndTheTweenDiesWhenComplete) {
  int completed = 0;
  Tween tween = FloatTo(10.0f, 1.0f).OnComplete(Count(completed));
  StepFrames(30);
  // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, so 7.5 of 10; a linear ease would give 5.
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
  StepFrames(29);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completed, 0);
  StepFrames(1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive()) << "killed once complete";
}

TEST_F(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  int started = 0;
  int64_t startFrame = -1;
  FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    ++started;
    startFrame = frame();
  });
  StepFrames(15);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // moved by something else while the tween waits
  StepFrames(15);
  EXPECT_EQ(startFrame, 30);
  EXPECT_NEAR(value, 4.0f, 1e-4f);
  StepFrames(30);
  // 30 frames after the start at frame 30: 4 + (10 - 4) * 0.5 = 7. Had the start value been read
  // at creation, this would be 5.
  EXPECT_NEAR(value, 7.0f, 1e-3f) << "halfway from the value read at the start";
  StepFrames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTiming, UnscaledTweensAndDelayedCallsRunWhileTimeIsStopped) {
  engine::Time::SetTimeScale(0.0f);
  float scaled = 0.0f;
  Tween frozen = Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  Tween running = FloatTo(1.0f, 0.5f).SetUpdate(true);
  int realCalls = 0;
  int scaledCalls = 0;
  Tweens::DelayedCall(0.5f, Count(realCalls));
  Tweens::DelayedCall(0.5f, Count(scaledCalls), /*ignoreTimeScale=*/false);

  StepFrames(29);
  EXPECT_EQ(realCalls, 0);
  StepFrames(1);
  EXPECT_EQ(realCalls, 1) << "delayed calls ignore the time scale by default";
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(running.IsActive());
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_TRUE(frozen.IsPlaying());

  // The scaled tween and call gained no time while stopped, so they still need their full 0.5 s,
  // which is 30 more frames.
  engine::Time::SetTimeScale(1.0f);
  StepFrames(30);
  EXPECT_EQ(scaled, 1.0f);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenTiming, HalfTimeScaleHalvesAScaledTween) {
  engine::Time::SetTimeScale(0.5f);
  FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  // 60 frames at half scale add up to 0.5 s of scaled time, half of the tween's one second.
  StepFrames(60);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenTiming, DelayedCallFiresOnceAtItsTime) {
  int calls = 0;
  int64_t firedAt = -1;
  Tweens::DelayedCall(0.25f, [&] {
    ++calls;
    firedAt = frame();
  });
  StepFrames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firedAt, 15);
}

TEST_F(TweenTiming, LoopedDelayedCallFiresEveryLoop) {
  int calls = 0;
  // Each 0.1 s loop lasts 6 frames, so the calls fall on frames 6, 12 and 18, and the tween is
  // dead after the third.
  Tween call = Tweens::DelayedCall(0.1f, Count(calls)).SetLoops(3);
  StepFrames(6);
  EXPECT_EQ(calls, 1);
  StepFrames(12);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(call.IsActive());
  StepFrames(12);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenTiming, ZeroLengthDelayedCallFiresNextFrame) {
  int64_t firedAt = -1;
  recorder->onUpdate = [&](int64_t f) {
    // Made before frame 3's tween step, yet even a zero-length call waits for the step of frame 4.
    if (f == 3) Tweens::DelayedCall(0.0f, [&] { firedAt = frame(); });
  };
  StepFrames(5);
  EXPECT_EQ(firedAt, 4);
}

}  // namespace
