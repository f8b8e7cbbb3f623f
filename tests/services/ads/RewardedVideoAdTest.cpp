/*
 * Tests the rewarded placement without a network: a scripted subclass opens the report callbacks,
 * and the tests call them directly. The outcome travels with the completion, true for a reward and
 * false for a close or a failed play. Load failures take a separate path, which clears the
 * fetching flag and starts the retry wait.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "services/ads/RewardedVideoAd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qivo::Ads::RewardedVideoAd;

class ScriptedRewarded final : public RewardedVideoAd {
 public:
  explicit ScriptedRewarded(bool autofetch) : RewardedVideoAd("rewardedvideo", autofetch) {}
  void Fetch() override {
    RewardedVideoAd::Fetch();
    ++fetches;
  }
  void Loaded() { OnAdLoadedCallback(); }
  void LoadFailed() { OnAdFailedCallback("no fill"); }
  void FailedToPlay() { OnAdFailedToPlayCallback("expired"); }
  void Closed() { OnAdClosedCallback(); }
  void Rewarded() { OnAdReceivedRewardCallback(); }
  int fetches = 0;
};

class RewardedVideoAdTest : public test::EngineTest {
 protected:
  test::LogCapture log;
};

TEST_F(RewardedVideoAdTest, EveryEndCompletesOnceWithItsOutcome) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*end)(ScriptedRewarded&);
    bool outcome;
  };
  const Case cases[] = {
      {"reward", [](ScriptedRewarded& ad) { ad.Rewarded(); }, true},
      {"closed without reward", [](ScriptedRewarded& ad) { ad.Closed(); }, false},
      {"failed to play", [](ScriptedRewarded& ad) { ad.FailedToPlay(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh placement for each case, with autofetch off, so neither subscribers nor a retry
    // carry over.
    ScriptedRewarded ad(false);
    ad.Loaded();
    std::vector<bool> outcomes;
    ad.OnComplete.Subscribe([&](bool rewarded) { outcomes.push_back(rewarded); });
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded()) << "a shown video is used up";
    c.end(ad);
    c.end(ad);  // a second report finds the list empty
    EXPECT_EQ(outcomes, std::vector<bool>{c.outcome});
  }
}

TEST_F(RewardedVideoAdTest, FetchingFlagFollowsTheLoad) {
  ScriptedRewarded ad(true);
  ad.Fetch();
  EXPECT_TRUE(ad.IsFetching);
  ad.LoadFailed();
  EXPECT_FALSE(ad.IsFetching);
  EXPECT_TRUE(ad.backoff().IsWaiting()) << "a failed load is retried";
  // The retry falls within 0.2 s and adds one fetch to the one made by hand above.
  AdvanceSeconds(0.2);
  EXPECT_EQ(ad.fetches, 2);
  ad.Loaded();
  EXPECT_FALSE(ad.IsFetching);
  EXPECT_TRUE(ad.IsLoaded());
  EXPECT_TRUE(
      log.Contains("QivoSauce/RewardedVideoAd: RewardedVideoAd - AdUnit: rewardedvideo - "
                   "OnAdFailedCallback, error: no fill"));
}

TEST_F(RewardedVideoAdTest, WithoutAutoFetchTheTimerNeverRuns) {
  ScriptedRewarded ad(false);
  ad.Show();
  ad.Closed();
  // With autofetch on, this same report starts the retry wait, as the test above shows; here it
  // must not.
  ad.LoadFailed();
  AdvanceSeconds(1.0);
  EXPECT_EQ(ad.fetches, 0);
  EXPECT_FALSE(ad.backoff().IsWaiting());
}

}  // namespace
