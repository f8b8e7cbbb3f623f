/*
 * Tests the static wrapper that starts ad units, and the banner adapter built on it, against a
 * test mediation network. Calls that reach the network leave trace events, and these are compared
 * as whole lists, so an extra call fails a test just as a missing one does. The wrapper remembers
 * started units and its ready flag between calls, so the fixture resets it on both sides of each
 * test.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/TestMediationNetwork.h"
#include "services/ads/IronSrcBanner.h"
#include "services/ads/IronSrcWrapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qivo::Ads::IronSrcBanner;
using Qivo::Ads::IronSrcWrapper;

class IronSrcWrapperTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // A unit left over from an earlier test would count as already loaded, and its start would be
    // skipped.
    IronSrcWrapper::ResetForTesting();
    // With no latency a load is answered by the next frame, which is why the tests step just one.
    network = &engine::TestMediationNetwork::Install(world, {.latency = 0.0});
  }
  void TearDown() override { IronSrcWrapper::ResetForTesting(); }

  test::LogCapture log;
  // Set anew in SetUp from the reference Install returns; the fixture never deletes it.
  engine::TestMediationNetwork* network = nullptr;
};

TEST_F(IronSrcWrapperTest, AUnitIsStartedOnceAndOnlyTheBannerMarksTheNetworkReady) {
  test::TraceCapture trace;
  IronSrcWrapper::LoadRewardedVideoPluginsForAdUnits("key", "rewardedvideo");
  // Starting a rewarded unit is not enough: code that waits for this flag goes on only once a
  // banner unit has been started.
  EXPECT_FALSE(IronSrcWrapper::IsSdkInitialized());
  IronSrcWrapper::LoadBannerPluginsForAdUnits("key", "banner");
  EXPECT_TRUE(IronSrcWrapper::IsSdkInitialized());
  IronSrcWrapper::LoadBannerPluginsForAdUnits("key", "banner");
  EXPECT_TRUE(
      log.Contains("QivoSauce/IronSrcWrapper: Ad unit for banner banner has already been "
                   "loaded."));
  // Looks at the last line logged, so it has to come before the next repeated load, which logs a
  // message of its own.
  EXPECT_EQ(log.lines.back().severity, engine::LogSeverity::Warning);
  IronSrcWrapper::LoadRewardedVideoPluginsForAdUnits("key", "rewardedvideo");
  EXPECT_TRUE(log.Contains("Ad unit for rewarded video rewardedvideo has already been loaded."));
  EXPECT_EQ(IronSrcWrapper::LoadedAdUnits(), (std::vector<std::string>{"rewardedvideo", "banner"}));
  // Four load calls, two starts: the repeats stop in the wrapper and never reach the network.
  EXPECT_EQ(trace.Events("ad"),
            (std::vector<std::string>{
                R"({"ev":"ad","call":"start","kind":"rewarded","unit":"rewardedvideo"})",
                R"({"ev":"ad","call":"start","kind":"banner","unit":"banner"})",
            }));
}

TEST_F(IronSrcWrapperTest, ConsentAndPausePassStraightThrough) {
  IronSrcWrapper::SetConsent(true);
  EXPECT_TRUE(network->consent());
  IronSrcWrapper::AppPause(true);
  EXPECT_TRUE(network->paused());
  IronSrcWrapper::AppPause(false);
  EXPECT_FALSE(network->paused());
}

TEST_F(IronSrcWrapperTest, TheBannerAdapterTalksToTheNetworkOnlyWhileWanted) {
  test::TraceCapture trace;
  // Constructing the adapter already starts the unit, which accounts for the first event in the
  // list below.
  IronSrcBanner banner("key", "banner");
  std::vector<float> heights;
  banner.OnAdShown.Subscribe([&](float h) { heights.push_back(h); });
  banner.Hide();  // not showing: the network is not asked
  banner.Show();
  StepFrames(1);
  EXPECT_EQ(heights, std::vector<float>{50.0f});
  EXPECT_TRUE(network->bannerVisible());
  banner.Hide();
  banner.Destroy();                    // hidden already: no destroy call
  network->onBannerAdLoaded.Invoke();  // nothing listens any more
  EXPECT_EQ(trace.Events("ad"), (std::vector<std::string>{
                                    R"({"ev":"ad","call":"start","kind":"banner","unit":"banner"})",
                                    R"({"ev":"ad","call":"load","kind":"banner","unit":"banner"})",
                                    R"({"ev":"ad","call":"hide","kind":"banner","unit":"banner"})",
                                }));
}

TEST_F(IronSrcWrapperTest, ABannerLoadFailurePassesTheErrorText) {
  // A spec is given whole and omitted fields take their defaults, so the zero latency is repeated
  // to keep the failure within one frame.
  network->SetSpec({.latency = 0.0, .bannerFills = false});
  IronSrcBanner banner("key", "banner");
  int failures = 0;
  banner.OnAdFailed.Subscribe([&] { ++failures; });
  banner.Show();
  StepFrames(1);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(
      log.Contains("BannerAd - AdUnit: banner - OnAdFailedCallback, error: no banner to "
                   "show"));
  // Destroying it while wanted reaches the network.
  banner.Destroy();
  EXPECT_FALSE(banner.IsShowing());
}

}  // namespace
