/*
 * Plays the ad network's part by hand: a scripted subclass opens the placement's report callbacks,
 * and each test calls them in the order a network would. Fetches come from the placement's own
 * retry timer, which moves only when the fixture advances its clock, and the subclass counts them.
 * Together the tests hold that a show completes its subscribers once, and that failures lengthen
 * the wait before the next fetch.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "services/ads/InterstitialAd.h"

#include <gtest/gtest.h>

namespace {

using Qivo::Ads::InterstitialAd;

// The placement with its reports opened up; counts the fetches the retry timer makes.
class ScriptedInterstitial final : public InterstitialAd {
 public:
  explicit ScriptedInterstitial(bool autofetch) : InterstitialAd("interstitial", autofetch) {}
  void Fetch() override {
    InterstitialAd::Fetch();
    ++fetches;
  }
  void StartFetching() { AutoFetch(); }
  void Loaded() { OnAdLoadedCallback(); }
  void Closed() { OnAdClosedCallback(); }
  void Expired() { OnAdExpiredCallback(); }
  void ShowFailed() { OnAdFailedCallback(); }
  void ForceComplete() { Complete(); }
  int fetches = 0;
};

class InterstitialAdTest : public test::EngineTest {
 protected:
  test::LogCapture log;
};

TEST_F(InterstitialAdTest, CompleteCallsTheListOnceThenANewFetchFollows) {
  ScriptedInterstitial ad(true);
  ad.StartFetching();
  // 0.2 s is past the first 0.1 s delay but far short of the 1 s that follows a failure, so
  // exactly one fetch fits.
  AdvanceSeconds(0.2);
  ASSERT_EQ(ad.fetches, 1);
  ad.Loaded();
  EXPECT_TRUE(ad.IsLoaded());
  int completions = 0;
  ad.OnComplete.Subscribe([&] { ++completions; });
  ad.Show();
  ad.Closed();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ad.IsLoaded());
  // A late close after a forced completion: nothing to call, and the waiting timer is not
  // doubled.
  ad.ForceComplete();
  EXPECT_EQ(completions, 1);
  AdvanceSeconds(0.2);
  EXPECT_EQ(ad.fetches, 2) << "one success brings the next fetch back to 0.1 s";
}

TEST_F(InterstitialAdTest, LoadFailuresRetryAlongTheDelayTable) {
  ScriptedInterstitial ad(true);
  ad.StartFetching();
  // Each fetch fails at once (the adapter turns a load failure into an expiry).
  std::vector<double> fetchTimes;
  int seen = 0;
  // The fifth fetch is due near 15.1 s, so 16 s leaves it room; the size check below also fails if
  // another one comes before then.
  while (world.clock().unscaledTime() < 16.0) {
    StepFrames(1);
    if (ad.fetches != seen) {
      seen = ad.fetches;
      fetchTimes.push_back(world.clock().unscaledTime());
      // Reported in the frame the fetch is noticed, so the next delay runs from the recorded time
      // and the expected times are running sums: 0.1 + 1 = 1.1, + 2 = 3.1, + 4 = 7.1, + 8 = 15.1.
      ad.Expired();
    }
  }
  // 0.1 s, then 1, 2, 4 and 8 s after each failure.
  const double expected[] = {0.1, 1.1, 3.1, 7.1, 15.1};
  ASSERT_EQ(fetchTimes.size(), std::size(expected));
  for (size_t i = 0; i < fetchTimes.size(); ++i)
    EXPECT_NEAR(fetchTimes[i], expected[i], 1.5 / 60.0) << "fetch " << i;
}

TEST_F(InterstitialAdTest, AShowFailureRetriesButDoesNotComplete) {
  ScriptedInterstitial ad(true);
  int completions = 0, failures = 0;
  ad.OnComplete.Subscribe([&] { ++completions; });
  ad.OnAdFailed.Subscribe([&] { ++failures; });
  // StartFetching is not called here, so the wait seen at the end can only come from the failure
  // report.
  ad.ShowFailed();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(ad.backoff().IsWaiting());
}

TEST_F(InterstitialAdTest, WithoutAutoFetchNothingIsFetchedAndItSaysSo) {
  ScriptedInterstitial ad(false);
  ad.StartFetching();
  ad.ForceComplete();
  AdvanceSeconds(1.0);
  EXPECT_EQ(ad.fetches, 0);
  EXPECT_TRUE(
      log.Contains("InterstitialAd - AdUnit: interstitial - AUTOFETCH IS DISABLED. IF THIS "
                   "IS FOR TEST PURPOSES, IGNORE THIS MESSAGE"));
}

TEST_F(InterstitialAdTest, DestroyDropsTheCallbackLists) {
  ScriptedInterstitial ad(true);
  int calls = 0;
  ad.OnComplete.Subscribe([&] { ++calls; });
  ad.OnAdLoaded.Subscribe([&] { ++calls; });
  ad.OnAdClicked.Subscribe([&] { ++calls; });
  ad.OnAdFailed.Subscribe([&] { ++calls; });
  ad.Destroy();
  // The object outlives Destroy, so reports can still arrive; they must find the lists empty.
  ad.Loaded();
  ad.ShowFailed();
  ad.Closed();
  EXPECT_EQ(calls, 0);
}

}  // namespace
