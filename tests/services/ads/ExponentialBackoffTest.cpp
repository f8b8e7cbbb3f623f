/*
 * Steps a clock by hand to check when a backoff timer calls back. Start waits for the delay at the
 * current index and moves the index on, holding at the end of the table. Stop cancels the wait but
 * keeps the index, whereas Reset cancels it and goes back to the first delay. The waits of all
 * timers run on one shared object.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "services/ads/ExponentialBackoff.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Qivo::Ads::ExpBackoff;
using Qivo::Ads::ExponentialBackoff;

class ExponentialBackoffTest : public test::EngineTest {
 protected:
  void SetUp() override {
    timer = ExponentialBackoff::CreateExpBackoff([this] { ++calls; }, "InterstitialAd");
  }
  // Starts the timer and checks that its callback runs once `expected` seconds have passed and
  // not before: one long frame just short of it, then one just past it.
  bool FiresAfter(float expected) {
    const int before = calls;
    timer->Start();
    // For a delay of 0.1 s the frames end at 0.095 s and 0.105 s, so a callback that is early or
    // late by more than 5 ms is caught.
    world.Frame(expected - 0.005);
    if (calls != before) return false;
    world.Frame(0.01);
    return calls == before + 1;
  }

  test::LogCapture log;
  int calls = 0;
  // Declared last and so destroyed first, while the counter that its callback increments still
  // exists.
  std::unique_ptr<ExpBackoff> timer;
};

TEST_F(ExponentialBackoffTest, EachStartWaitsTheNextDelayOfTheTableThenStaysAt90) {
  const float expected[] = {0.1f, 1.0f, 2.0f, 4.0f, 8.0f, 15.0f, 30.0f, 60.0f, 90.0f, 90.0f, 90.0f};
  for (float delay : expected) EXPECT_TRUE(FiresAfter(delay)) << "expected a wait of " << delay;
  EXPECT_EQ(calls, 11);
}

TEST_F(ExponentialBackoffTest, ResetBringsTheNextWaitBackTo01Seconds) {
  ASSERT_TRUE(FiresAfter(0.1f));
  ASSERT_TRUE(FiresAfter(1.0f));
  ASSERT_TRUE(FiresAfter(2.0f));
  timer->Reset();
  EXPECT_TRUE(FiresAfter(0.1f));
  EXPECT_TRUE(FiresAfter(1.0f));
}

TEST_F(ExponentialBackoffTest, AStartWhileWaitingIsIgnoredSoWaitsNeverStack) {
  timer->Start();
  timer->Start();
  timer->Start();
  EXPECT_TRUE(timer->IsWaiting());
  // The first Start used index 0 and moved it to 1; the two ignored calls did not move it.
  EXPECT_EQ(timer->currentDelayIndex(), 1);
  AdvanceSeconds(5.0);
  // Five seconds are enough to expose stacked waits: 0.1 + 1 + 2 = 3.1 s would have brought three
  // calls.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->IsWaiting());
}

TEST_F(ExponentialBackoffTest, StopAndResetCancelTheWait) {
  timer->Start();
  timer->Stop();
  AdvanceSeconds(1.0);
  EXPECT_EQ(calls, 0);
  timer->Start();  // the table moved on: this wait is 1 s
  timer->Reset();
  AdvanceSeconds(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(timer->currentDelayIndex(), 0);
}

TEST_F(ExponentialBackoffTest, WaitsRunInRealTimeWhileTheGameIsStopped) {
  // Scaled time stands still at 0, so the callback can come only from a wait that counts unscaled
  // time.
  engine::Time::SetTimeScale(0.0f);
  EXPECT_TRUE(FiresAfter(0.1f));
}

TEST_F(ExponentialBackoffTest, ATimerThatGoesWhileWaitingNeverCallsBack) {
  timer->Start();
  // The wait runs on the shared object, which outlives this timer, so destroying the timer has to
  // cancel it.
  timer.reset();
  AdvanceSeconds(1.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(ExponentialBackoffTest, AZeroDelayCallsBackAtOnce) {
  timer->Delays = {0.0f, 1.0f};
  timer->Start();
  // The callback ran inside Start, without a frame being stepped.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->IsWaiting());
}

TEST_F(ExponentialBackoffTest, LogsTheWaitAndTheCall) {
  timer->Start();
  AdvanceSeconds(0.2);
  EXPECT_TRUE(log.Contains(
      "QivoSauce/ExponentialBackoff: InterstitialAd will wait: 0.1 seconds before callback"));
  EXPECT_TRUE(log.Contains("QivoSauce/ExponentialBackoff: InterstitialAd calling callback..."));
}

TEST_F(ExponentialBackoffTest, TheWaitsRunOnOnePersistentObject) {
  timer->Start();
  ExponentialBackoff* runner = ExponentialBackoff::Instance();
  ASSERT_NE(runner, nullptr);
  // In the persistent scene the waits do not depend on the scene that happens to be loaded.
  EXPECT_EQ(runner->gameObject().scene(), &world.persistentScene());
  auto other = ExponentialBackoff::CreateExpBackoff([] {}, "RewardedVideoAd");
  other->Start();
  EXPECT_EQ(ExponentialBackoff::Instance(), runner);
}

}  // namespace
