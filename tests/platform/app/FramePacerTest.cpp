// The frame cap's deadlines on a fake clock: every sleep wakes late by a fixed oversleep and each
// frame's work takes a chosen time, so the schedule can be checked to the tick.

#include "platform/app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using engine::FramePacer;

struct FakeTime {
  FramePacer::TimePoint now{};
  std::chrono::microseconds oversleep{0};
  std::vector<FramePacer::TimePoint> sleeps;  // the deadline of each sleep

  FramePacer::TimeSource Source() {
    return {.now = [this] { return now; },
            .sleepUntil =
                [this](FramePacer::TimePoint t) {
                  sleeps.push_back(t);
                  now = std::max(now, t) + oversleep;
                }};
  }
};

// Runs `frames` frames at 60 fps, the i-th one working for work(i); returns each frame's start.
template <typename Work>
std::vector<FramePacer::TimePoint> PlayFrames(FakeTime& time, FramePacer& pacer, int frames,
                                              Work work) {
  std::vector<FramePacer::TimePoint> starts;
  for (int i = 0; i < frames; ++i) {
    pacer.BeginFrame(60);
    starts.push_back(time.now);
    time.now += work(i);
    pacer.WaitForNextFrame(60);
  }
  return starts;
}

const auto kPeriod = std::chrono::duration_cast<FramePacer::SteadyClock::duration>(
    std::chrono::duration<double>(1.0 / 60.0));

TEST(FramePacerTest, OversleepIsTakenBackSoSixtyFramesTakeOneSecond) {
  FakeTime time;
  time.oversleep = 1ms;  // what a loaded machine's sleep typically overshoots
  FramePacer pacer(time.Source());
  const auto starts = PlayFrames(time, pacer, 61, [](int) { return 2ms; });
  // Deadlines sit on the grid from the first frame, whatever each wake-up overshot.
  for (size_t i = 0; i < time.sleeps.size(); ++i)
    EXPECT_EQ(time.sleeps[i] - starts[0], kPeriod * static_cast<int>(i + 1)) << "frame " << i;
  // 60 frames from the first start to the 61st: one second plus one oversleep, not 60 of them.
  EXPECT_EQ(starts[60] - starts[0], kPeriod * 60 + 1ms);
}

TEST(FramePacerTest, ALateFrameIsCaughtUpByTheNextWithoutMovingTheGrid) {
  FakeTime time;
  FramePacer pacer(time.Source());
  // Frame 3 works 1.5 periods: it does not sleep, and frame 4 sleeps to the old grid.
  const auto starts =
      PlayFrames(time, pacer, 6, [](int i) { return i == 3 ? kPeriod * 3 / 2 : 1ms; });
  ASSERT_EQ(time.sleeps.size(), 5u);
  EXPECT_EQ(time.sleeps[3] - starts[0], kPeriod * 5);
  EXPECT_EQ(time.sleeps[4] - starts[0], kPeriod * 6);
}

TEST(FramePacerTest, AFrameLateByMoreThanAPeriodStartsTheScheduleAgainInsteadOfBursting) {
  FakeTime time;
  FramePacer pacer(time.Source());
  // Frame 2 stalls for five periods; the frames after it are paced a period apart from its
  // end, none of them run back to back to make up the lost ones.
  const auto starts = PlayFrames(time, pacer, 8, [](int i) { return i == 2 ? kPeriod * 5 : 1ms; });
  for (size_t i = 4; i < starts.size(); ++i)
    EXPECT_EQ(starts[i] - starts[i - 1], kPeriod) << "frame " << i;
  EXPECT_EQ(starts[3] - starts[2], kPeriod * 5);
}

TEST(FramePacerTest, NoTargetMeansNoWaitAndANewRateSchedulesFromTheFrame) {
  FakeTime time;
  FramePacer pacer(time.Source());
  pacer.BeginFrame(0);
  pacer.WaitForNextFrame(0);
  EXPECT_TRUE(time.sleeps.empty());
  const FramePacer::TimePoint start = time.now;
  pacer.BeginFrame(30);
  pacer.WaitForNextFrame(30);
  ASSERT_EQ(time.sleeps.size(), 1u);
  EXPECT_EQ(time.sleeps[0] - start, std::chrono::duration_cast<FramePacer::SteadyClock::duration>(
                                        std::chrono::duration<double>(1.0 / 30.0)));
}

TEST(FramePacerTest, FrameTimesAreTheRealGapsBetweenStarts) {
  FakeTime time;
  FramePacer pacer(time.Source());
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(60), 1.0 / 60.0);
  time.now += 25ms;
  EXPECT_NEAR(pacer.BeginFrame(60), 0.025, 1e-9);
}

}  // namespace
