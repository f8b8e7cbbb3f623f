// Sequences: where appended, joined and inserted tweens and callbacks land on the timeline,
// start values read when reached, loops of the whole sequence, and control of the nested tweens.

#include "support/LogCapture.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

// Builds sequences, steps whole frames of a sixtieth of a second and checks what the nested tweens
// have written by then. Each tween drives one component of v, so tweens that overlap or follow
// each other can be read apart. Callbacks write to the journal with the frame they fired on, which
// lets one comparison check both order and timing. The later tests cover ownership of nested
// tweens, refused calls and targets that die midway.
class SequenceTest : public test::TweenTest {
 protected:
  glm::vec3 v{0.0f};
  std::vector<std::string> journal;

  // The getter reads v when the tween system calls it, not when the lane is made, which is what
  // the tests of late start values depend on. Linear easing makes the value follow the elapsed
  // fraction, so the expected numbers can be worked out from frame counts.
  Tween Lane(int lane, float end, float duration) {
    return Tweens::To([this, lane] { return v[lane]; }, [this, lane](float x) { v[lane] = x; }, end,
                      duration)
        .SetEase(Ease::Linear);
  }
  std::function<void()> Note(const char* what) {
    // FrameLine runs inside the lambda, so the line carries the frame of firing and not the frame
    // on which the sequence was built. Only the pointer is captured, so pass a string that
    // outlives the tween, such as a literal.
    return [this, what] { journal.push_back(FrameLine(what)); };
  }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackLandInOrder) {
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 1.0f, 0.5f))
      .Append(Lane(1, 1.0f, 0.5f))
      .Join(Lane(2, 1.0f, 0.5f))
      .AppendInterval(0.25f)
      .AppendCallback(Note("callback"))
      .OnComplete(Note("complete"));
  // 0.5 + 0.5 + 0.25: the joined tween shares the second slot and the callback takes no time.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  StepFrames(15);
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  EXPECT_EQ(v.y, 0.0f);
  // Frame 45 is 0.75 s, a quarter second into the second and third tweens.
  StepFrames(30);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_NEAR(v.y, 0.5f, 1e-3f);
  EXPECT_NEAR(v.z, 0.5f, 1e-3f) << "joined: runs alongside the tween before it";
  StepFrames(15);
  EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(v.z, 1.0f);
  EXPECT_TRUE(journal.empty());
  StepFrames(30);
  // 1.25 s is 75 frames. The callback sits at the very end, so both fire on that frame, the nested
  // one before the sequence's own.
  const std::vector<std::string> expected = {"callback 75", "complete 75"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EachNestedTweenReadsItsStartWhenTheSequenceReachesIt) {
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 5.0f, 0.5f)).Append(Lane(0, 10.0f, 0.5f));
  // Frame 45 is halfway through the second tween: 5 + (10 - 5) / 2 = 7.5. A start read at creation
  // would be 0 and give 5.
  StepFrames(45);
  EXPECT_NEAR(v.x, 7.5f, 1e-3f) << "the second tween starts from 5, where the first left it";
  StepFrames(15);
  EXPECT_EQ(v.x, 10.0f);
}

TEST_F(SequenceTest, InsertPlacesAtATimeAndNestedDelaysShiftTheirPlace) {
  Sequence s = Tweens::NewSequence();
  // The inserted tween covers 0.25 to 0.75. The append goes after that end, waits until 1.0 and
  // runs until 1.25.
  s.Insert(0.25f, Lane(0, 1.0f, 0.5f)).Append(Lane(1, 1.0f, 0.25f).SetDelay(0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  StepFrames(15);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  StepFrames(15);
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  StepFrames(30);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f) << "the appended tween waits out its delay inside the sequence";
  StepFrames(15);
  EXPECT_EQ(v.y, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndCompleteOnce) {
  int steps = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 1.0f, 0.5f))
      .Append(Lane(1, 1.0f, 0.5f))
      .AppendCallback(Note("callback"))
      .SetLoops(2)
      .OnStepComplete(Count(steps))
      .OnComplete(Note("complete"));
  // One loop is 60 frames, so frame 61 is one frame into the second loop, 1/30 of a half-second
  // tween.
  StepFrames(61);
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(v.x, 1.0f / 30.0f, 1e-3f) << "the first tween went back to its start";
  EXPECT_EQ(v.y, 0.0f) << "so did the second, before the sequence reaches it again";
  StepFrames(59);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 1.0f);
  const std::vector<std::string> expected = {"callback 60", "callback 120", "complete 120"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 1.0f, 0.5f)).Append(Lane(1, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
  StepFrames(60);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 1.0f);
  // Frame 75 is 0.25 s into the way back, the same place as 0.75 s on the way out.
  StepFrames(15);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_NEAR(v.y, 0.5f, 1e-3f) << "the last tween comes back first";
  StepFrames(30);
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  EXPECT_EQ(v.y, 0.0f);
  StepFrames(15);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IncrementalLoopsStackTheNestedChanges) {
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 1.0f, 0.25f)).SetLoops(3, LoopType::Incremental);
  StepFrames(15);
  EXPECT_EQ(v.x, 1.0f);
  // Each loop is 15 frames and adds 1, so eight frames into the second loop the value is 1 + 8/15.
  StepFrames(8);
  EXPECT_NEAR(v.x, 1.0f + 8.0f / 15.0f, 1e-3f);
  StepFrames(22);
  EXPECT_NEAR(v.x, 3.0f, 1e-3f);
}

TEST_F(SequenceTest, CompleteJumpsEveryTweenToItsEndWithoutTheInnerCallbacks) {
  int completed = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(Lane(0, 1.0f, 0.5f))
      .AppendCallback(Note("callback"))
      .Append(Lane(1, 2.0f, 0.5f))
      .OnComplete(Count(completed));
  // Frame 10 lies before the callback at 0.5 s, so Complete has to jump over it and the journal
  // stays empty.
  StepFrames(10);
  s.Complete();
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OnlyTheSequenceControlsItsTweens) {
  Tween nested = Lane(0, 1.0f, 1.0f);
  Sequence s = Tweens::NewSequence();
  s.Append(nested).SetTarget(&v);
  StepFrames(15);
  // Neither call on the nested handle takes effect: it stays active, and v.x still reaches 0.5 at
  // frame 30.
  nested.Kill();
  nested.Pause();
  EXPECT_TRUE(nested.IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1) << "the nested tween is not a top-level tween";
  StepFrames(15);
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  // The count is 1 because the sequence alone matches the target; its nested tween ends along with
  // it.
  EXPECT_EQ(Tweens::Kill(&v), 1);
  EXPECT_FALSE(nested.IsActive());
}

TEST_F(SequenceTest, ASequenceNestsInsideAnother) {
  Sequence inner = Tweens::NewSequence();
  // Both inner tweens use the same lane, so the second runs from 1 to 3 after the first has
  // finished.
  inner.Append(Lane(0, 1.0f, 0.25f)).Append(Lane(0, 3.0f, 0.25f));
  Sequence outer = Tweens::NewSequence();
  outer.Append(inner).Append(Lane(1, 1.0f, 0.5f)).OnComplete(Note("complete"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  StepFrames(15);
  EXPECT_NEAR(v.x, 1.0f, 1e-5f);
  StepFrames(15);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  StepFrames(30);
  EXPECT_EQ(v.y, 1.0f);
  const std::vector<std::string> expected = {"complete 60"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, MisuseIsLoggedAndIgnored) {
  test::LogCapture log;
  Sequence started = Tweens::NewSequence();
  started.Append(Lane(0, 1.0f, 1.0f));
  StepFrames(2);
  started.Append(Lane(1, 1.0f, 1.0f));
  EXPECT_TRUE(log.Contains("once it has started"));
  // The refused append leaves the length as it was.
  EXPECT_FLOAT_EQ(started.Duration(), 1.0f);

  Tween running = Lane(2, 1.0f, 1.0f);
  StepFrames(1);
  Sequence late = Tweens::NewSequence();
  late.Append(running);
  EXPECT_TRUE(log.Contains("has started cannot join"));
  // A tween that is turned away keeps running on its own.
  EXPECT_TRUE(running.IsPlaying());

  Sequence endless = Tweens::NewSequence();
  endless.Append(Lane(1, 1.0f, 0.5f).SetLoops(-1));
  EXPECT_TRUE(log.Contains("endless loops are not allowed"));
  // The endless tween is still taken in, but for a single pass of 0.5 s, which keeps the length
  // finite.
  EXPECT_FLOAT_EQ(endless.Duration(), 0.5f);
}

TEST_F(SequenceTest, ASequenceGoesOnWithoutANestedTweenWhoseTargetDied) {
  auto* go = engine::GameObject::Create("Doomed");
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(go->transform(), {1.0f, 0.0f, 0.0f}, 0.25f))
      .Join(Lane(0, 1.0f, 0.5f))
      .OnComplete(Note("complete"));
  StepFrames(5);
  // The move would have lasted until frame 15. Losing it does not shift the timeline, so
  // completion still comes at 0.5 s, frame 30.
  engine::Destroy(go);
  StepFrames(25);
  EXPECT_EQ(v.x, 1.0f);
  const std::vector<std::string> expected = {"complete 30"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SequenceTest, AnEmptySequenceIsDroppedButOneWithCallbacksCompletes) {
  Sequence empty = Tweens::NewSequence();
  Sequence onlyCallbacks = Tweens::NewSequence();
  onlyCallbacks.OnComplete(Note("complete"));
  StepFrames(1);
  EXPECT_FALSE(empty.IsActive());
  const std::vector<std::string> expected = {"complete 1"};
  EXPECT_EQ(journal, expected) << "zero length: completes at its first advance";
}

}  // namespace
