/*
 * Plays the ad network's part against BannerAd through a subclass that opens up its load, failure
 * and click callbacks. Reports leave a banner in two ways: through the events of that one banner,
 * and through showing and hiding notices shared by the whole class. BannerBackground follows the
 * shared notices, so the last test checks its visibility through a full run of shows, loads,
 * failures and hides.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "services/ads/BannerAd.h"
#include "services/ads/BannerBackground.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qivo::Ads::BannerAd;
using Qivo::Ads::BannerBackground;

// The placement with the network's reports opened up, as an adapter calls them.
class ScriptedBanner final : public BannerAd {
 public:
  ScriptedBanner() : BannerAd("banner") {}
  void Loaded(float height) { OnAdLoadedCallback(height); }
  void Failed(const std::string& error) { OnAdFailedCallback(error); }
  void Clicked() { OnAdClickedCallback(); }
};

class BannerAdTest : public test::EngineTest {
 protected:
  void SetUp() override {
    showingToken = BannerAd::AddOnBannerShowing([this] { notices.push_back("showing"); });
    hidingToken = BannerAd::AddOnBannerHiding([this] { notices.push_back("hiding"); });
  }
  void TearDown() override {
    // The notices are static and the handlers capture this, so a handler left registered would
    // write into a destroyed fixture when a later test shows a banner.
    BannerAd::RemoveOnBannerShowing(showingToken);
    BannerAd::RemoveOnBannerHiding(hidingToken);
  }

  test::LogCapture log;
  std::vector<std::string> notices;
  engine::EventToken showingToken = 0, hidingToken = 0;
};

TEST_F(BannerAdTest, AShownBannerReportsItsHeightOnceAndRaisesShowing) {
  ScriptedBanner banner;
  std::vector<float> heights;
  banner.OnAdShown.Subscribe([&](float h) { heights.push_back(h); });
  banner.Show();
  EXPECT_TRUE(banner.IsShowing());
  banner.Loaded(50.0f);
  banner.Loaded(50.0f);  // a reload while shown: the callback was cleared, the notice repeats
  EXPECT_EQ(heights, std::vector<float>{50.0f});
  EXPECT_EQ(notices, (std::vector<std::string>{"showing", "showing"}));
  EXPECT_TRUE(
      log.Contains("QivoSauce/BannerAd: BannerAd - AdUnit: banner - OnAdLoadedCallback, "
                   "height: 50"));
}

TEST_F(BannerAdTest, ALoadAfterHideStillCallsBackButRaisesNoShowing) {
  ScriptedBanner banner;
  int shown = 0;
  banner.OnAdShown.Subscribe([&](float) { ++shown; });
  banner.Show();
  banner.Hide();
  EXPECT_FALSE(banner.IsShowing());
  banner.Loaded(50.0f);
  EXPECT_EQ(shown, 1);
  // The one notice comes from Hide. The load adds none, because the banner no longer counts as
  // showing by then.
  EXPECT_EQ(notices, std::vector<std::string>{"hiding"});
}

TEST_F(BannerAdTest, AFailureHidesTheBackgroundButKeepsTheRequest) {
  ScriptedBanner banner;
  int failed = 0;
  banner.OnAdFailed.Subscribe([&] { ++failed; });
  banner.Show();
  banner.Failed("no fill");
  EXPECT_EQ(failed, 1);
  // The banner still counts as showing after a failure, so a later load can bring it on screen
  // without another Show.
  EXPECT_TRUE(banner.IsShowing());
  EXPECT_EQ(notices, std::vector<std::string>{"hiding"});
  EXPECT_TRUE(log.Contains("BannerAd - AdUnit: banner - OnAdFailedCallback, error: no fill"));
}

TEST_F(BannerAdTest, DestroyHidesAndDropsEverySubscription) {
  ScriptedBanner banner;
  int calls = 0;
  banner.OnAdShown.Subscribe([&](float) { ++calls; });
  banner.OnAdClicked.Subscribe([&] { ++calls; });
  banner.OnAdFailed.Subscribe([&] { ++calls; });
  banner.Show();
  banner.Destroy();
  EXPECT_FALSE(banner.IsShowing());
  // Checked before the late reports below, so this notice is the work of Destroy alone.
  EXPECT_EQ(notices, std::vector<std::string>{"hiding"});
  // An adapter may still report after Destroy; with the subscriptions dropped, these three calls
  // must not reach the counters.
  banner.Loaded(50.0f);
  banner.Clicked();
  banner.Failed("late");
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("QivoSauce/BannerAd: Creating banner for ad unit banner"));
  EXPECT_TRUE(log.Contains("BannerAd - AdUnit: banner - UnregisterEvents"));
}

TEST_F(BannerAdTest, TheBackgroundIsOnScreenExactlyWhileABannerIs) {
  engine::GameObject* strip = engine::GameObject::Create("BannerBackground");
  strip->AddComponent<BannerBackground>();
  StepFrames(1);
  EXPECT_FALSE(strip->activeSelf()) << "hidden before the first frame";

  ScriptedBanner banner;
  banner.Show();
  EXPECT_FALSE(strip->activeSelf()) << "not before the banner has loaded";
  banner.Loaded(50.0f);
  // No frame is stepped between a report and its check: the strip has to react within the notice
  // itself.
  EXPECT_TRUE(strip->activeSelf());
  banner.Hide();
  EXPECT_FALSE(strip->activeSelf());
  banner.Show();
  banner.Loaded(50.0f);
  banner.Failed("expired");
  EXPECT_FALSE(strip->activeSelf());
  // Loaded again without a new Show: the request outlived the failure, so the strip returns.
  banner.Loaded(50.0f);
  EXPECT_TRUE(strip->activeSelf());
  banner.Destroy();
  EXPECT_FALSE(strip->activeSelf());

  // Once the background is gone the notices reach nothing of it.
  engine::Destroy(strip);
  // Lets the destruction take effect. What follows has no expectation of its own: a subscription
  // left behind would call into the destroyed component.
  StepFrames(1);
  ScriptedBanner next;
  next.Show();
  next.Loaded(50.0f);
}

}  // namespace
