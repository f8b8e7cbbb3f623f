/*
 * Runs the static ads manager from start-up to finished ads, with the test network behind it.
 * StartServices only sets things going and the placements follow over the next frames, so a test
 * either steps those frames or uses StartWithLoadedAds to begin with ads ready. Results are read
 * from the manager's log lines, the analytics ad events, and the state of the network and the
 * pacing rules. A banner asked for too early is remembered, while an interstitial or rewarded
 * video is refused and its caller answered at once.
 */
#include "tests/services/ads/AdsTestSupport.h"

#include "platform/io/PlayerPrefs.h"
#include "services/QivoSauce.h"
#include "services/ads/IronSrcWrapper.h"
#include "services/ads/QivoAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Qivo::QivoAds;
using State = Qivo::Ads::InterstitialAdDisplayConditions::InterstitialAdConditionState;

class QivoAdsTest : public test::AdsTest {};

// Frame 1 logs the start, frame 2 makes the banner, frame 3 the interstitial and frame 4 the
// rewarded video. Other tests here step 4 frames for that reason: it is the first point at which
// all three exist.
TEST_F(QivoAdsTest, InitCreatesThePlacementsOneFrameApart) {
  StartServices({});
  StepFrames(1);
  EXPECT_TRUE(Logged("QivoAds", "Initializing Ads with: banner, interstitial, rewardedvideo"));
  EXPECT_EQ(QivoAds::BannerPlacement(), nullptr);
  EXPECT_FALSE(Qivo::Ads::IronSrcWrapper::IsSdkInitialized());
  StepFrames(1);
  ASSERT_NE(QivoAds::BannerPlacement(), nullptr);
  EXPECT_TRUE(Qivo::Ads::IronSrcWrapper::IsSdkInitialized());
  EXPECT_EQ(QivoAds::InterstitialPlacement(), nullptr);
  StepFrames(1);
  ASSERT_NE(QivoAds::InterstitialPlacement(), nullptr);
  EXPECT_EQ(QivoAds::RewardedVideoPlacement(), nullptr);
  StepFrames(1);
  ASSERT_NE(QivoAds::RewardedVideoPlacement(), nullptr);
  EXPECT_EQ(QivoAds::AppKey(), "") << "the desktop has no platform key";
  EXPECT_TRUE(network->consent());
  EXPECT_TRUE(network->IsStarted(engine::AdKind::Banner));
  EXPECT_TRUE(network->IsStarted(engine::AdKind::Interstitial));
  EXPECT_TRUE(network->IsStarted(engine::AdKind::Rewarded));
}

TEST_F(QivoAdsTest, ABannerAskedForBeforeTheNetworkIsReadyShowsOnceItIs) {
  // The latency leaves a gap between asking the network and getting the banner, so the placement
  // can be seen as showing while no height has been reported yet.
  StartServices({.latency = 0.5});
  std::vector<float> heights;
  QivoAds::ShowBanner([&](float h) { heights.push_back(h); });
  EXPECT_TRUE(QivoAds::BannerShouldShow());
  StepFrames(1);  // Init
  StepFrames(1);  // the banner placement, then the remembered request
  // The whole list is compared, so the order counts: the request is remembered, start-up runs, and
  // only then is the banner asked for.
  EXPECT_EQ(Messages("QivoAds"), (std::vector<std::string>{
                                     "Banner will show after Ads SDK init",
                                     "Initializing Ads with: banner, interstitial, rewardedvideo",
                                     "Showing banner called before initialization ...",
                                     "Showing banner ...",
                                 }));
  // Cleared once the remembered request has been carried out.
  EXPECT_FALSE(QivoAds::BannerShouldShow());
  ASSERT_TRUE(QivoAds::BannerPlacement()->IsShowing());
  EXPECT_TRUE(heights.empty());
  AdvanceSeconds(0.6);
  EXPECT_EQ(heights, std::vector<float>{50.0f});
  EXPECT_TRUE(network->bannerVisible());

  // A second request while it shows is ignored, callback included.
  QivoAds::ShowBanner([&](float h) { heights.push_back(-h); });
  EXPECT_TRUE(Logged("QivoAds", "Banner is already showing"));
  AdvanceSeconds(1.0);
  // The second callback would add a negated height, so a -50 here would give away that it had been
  // kept.
  EXPECT_EQ(heights, std::vector<float>{50.0f});

  QivoAds::HideBanner();
  EXPECT_TRUE(Logged("QivoAds", "Hiding banner ..."));
  EXPECT_FALSE(network->bannerVisible());
  QivoAds::HideBanner();
  EXPECT_TRUE(Logged("QivoAds", "Banner is not displayed"));
}

TEST_F(QivoAdsTest, ABannerHiddenBeforeTheNetworkIsReadyNeverShows) {
  StartServices({.latency = 0.0});
  bool called = false;
  QivoAds::ShowBanner([&](float) { called = true; });
  QivoAds::HideBanner();
  EXPECT_TRUE(Logged("QivoAds", "Banner will no longer show after Ads SDK init"));
  // Long enough for the placements to be made and, with no latency, for a banner to load if the
  // request had survived.
  AdvanceSeconds(1.0);
  ASSERT_NE(QivoAds::BannerPlacement(), nullptr);
  EXPECT_FALSE(QivoAds::BannerPlacement()->IsShowing());
  EXPECT_FALSE(network->bannerVisible());
  EXPECT_FALSE(called);
}

TEST_F(QivoAdsTest, RefusedInterstitialsCompleteTheirCallerAtOnce) {
  // Nothing ever loads, so the calls below can meet the three refusals in turn: no placement,
  // pacing, not loaded.
  StartServices({.fill = 0.0});
  int completions = 0;
  QivoAds::ShowInterstitial("NextLevel", [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Logged("QivoAds", "No registered interstitial ad unit."));

  StepFrames(4);
  // No video has been played, yet the pacing refuses the start of a run with its recent-video
  // reason.
  QivoAds::ShowInterstitial("NextLevel", [&] { ++completions; });  // 1/15 s into the run
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(Logged("AdDisplayConditions", "RewardedVideoWasPlayedRecently - 1s/5s"));
  EXPECT_TRUE(Logged("QivoAds", "Interstitial ad display conditions not met."));

  // Forcing skips the pacing but not the load check, so this call gets one step further and is
  // refused there.
  QivoAds::ShowInterstitial(
      "NextLevel", [&] { ++completions; }, true);
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(Logged("QivoAds", "Interstitial ad is not loaded yet."));

  QivoAds::ShowInterstitial("NextLevel", {}, true);  // no completion is fine too
  AdvanceSeconds(10.0);
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(AdEvents().empty()) << "nothing was shown";
  // A refusal leaves the pacing as it was.
  EXPECT_EQ(QivoAds::DisplayConditions().lastInterstitialTime, -1.0f);
  EXPECT_FALSE(QivoAds::DisplayConditions().firstInterstitialDisplayed);
}

TEST_F(QivoAdsTest, AForcedInterstitialShowsEvenJustAfterStartUp) {
  StartWithLoadedAds({.latency = 0.5});
  const float shownAt = engine::Time::unscaledTime();
  // Makes sure the show falls early in the run, while the pacing would still turn down an unforced
  // one; the refusal test above logs a 5 s limit.
  ASSERT_LT(shownAt, 2.0f);
  int completions = 0;
  QivoAds::ShowInterstitial(
      "NextLevel", [&] { ++completions; }, true);
  EXPECT_TRUE(Logged("QivoAds", "Displaying an interstitial ad ..."));
  EXPECT_TRUE(network->IsShowingAd());
  EXPECT_EQ(QivoAds::ShowingInterstitialPlacement, "NextLevel");
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"ad show interstitial none NextLevel"});
  EXPECT_EQ(completions, 0);
  // The ad lasts 3 s, so this ends just after its close.
  AdvanceSeconds(3.1);
  EXPECT_EQ(completions, 1);
  // The pacing saw it before the game's completion ran.
  EXPECT_TRUE(QivoAds::DisplayConditions().firstInterstitialDisplayed);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("QivoSauce.Interstitial.FirstAppLaunch"));
  // The time is taken at the close, not at the show: an ad shown at 1 s would be stamped near 4 s.
  // The tolerance is three frames.
  EXPECT_NEAR(QivoAds::DisplayConditions().lastInterstitialTime, shownAt + 3.0f, 0.05f);
}

TEST_F(QivoAdsTest, AClickCarriesThePlacementOfTheAdOnScreen) {
  StartWithLoadedAds({.latency = 0.2, .duration = 2.0});
  QivoAds::ShowInterstitial("ReplayLevel", {}, true);
  StepFrames(1);
  network->onInterstitialAdClicked.Invoke();
  // Asked for while the interstitial is still up. Half a second later the banner has loaded (0.2
  // s) and the interstitial has not closed (2 s), so the banner's click must not pick up
  // ReplayLevel.
  QivoAds::ShowBanner();
  AdvanceSeconds(0.5);
  network->onBannerAdClicked.Invoke();
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                            "ad show interstitial none ReplayLevel",
                            "ad clicked interstitial none ReplayLevel",
                            "ad clicked banner none none",
                        }));
}

TEST_F(QivoAdsTest, RewardedVideoRefusalsAnswerFalseInTheSameCall) {
  StartServices({.fill = 0.0});
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("Hint", [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(Logged("QivoAds", "No registered rewarded video ad unit."));
  // The placement now exists but holds no video, so the second refusal has a different reason and
  // the same answer.
  StepFrames(4);
  EXPECT_FALSE(QivoAds::IsRewardedVideoAvailable());
  QivoAds::ShowRewardedVideo("Hint", [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Logged("QivoAds", "Rewarded video ad is not loaded yet."));
  // A refused video leaves no time behind, so it cannot hold back an interstitial.
  EXPECT_EQ(QivoAds::DisplayConditions().lastRewardedVideoTime, -1.0f);
}

TEST_F(QivoAdsTest, ARewardedVideoIsReportedAndHoldsBackTheNextInterstitial) {
  StartWithLoadedAds({.latency = 0.2, .duration = 1.0});
  ASSERT_TRUE(QivoAds::IsRewardedVideoAvailable());
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("SecondChances", [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_TRUE(Logged("QivoAds", "Displaying a rewarded video ad ..."));
  EXPECT_EQ(QivoAds::ShowingRewardPlacement, "SecondChances");
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"ad show rewarded_video none SecondChances"});
  // The reward is in by the time the 1 s video closes, so no late-reward wait is added and 1.1 s
  // is enough.
  AdvanceSeconds(1.1);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(QivoAds::DisplayConditions().CurrentState(), State::RewardedVideoWasPlayedRecently);
}

TEST_F(QivoAdsTest, FinishedGamesCountForThePacing) {
  StartServices({});
  QivoAds::OnGamePlayed();
  // The facade's report counts one game, just as the direct call does, which makes two.
  Qivo::QivoSauce::OnGameFinished(0, true, 10.0f);
  EXPECT_EQ(QivoAds::DisplayConditions().gamesPlayedSinceLastInterstitial, 2);
}

TEST_F(QivoAdsTest, NewPacingRulesStartAfresh) {
  StartServices({});
  EXPECT_EQ(QivoAds::DisplayConditions().ToString(), "Ads conditions set to: 30/30/3");
  QivoAds::OnGamePlayed();
  QivoAds::SetInterstitialAdsDisplayConditions(20, 40, 2);
  EXPECT_EQ(QivoAds::DisplayConditions().ToString(), "Ads conditions set to: 20/40/2");
  // The new rules replace the old object, and the game already counted goes with it.
  EXPECT_EQ(QivoAds::DisplayConditions().gamesPlayedSinceLastInterstitial, 0);
  // A single argument sets the number of games; the other two go back to 30 rather than keeping
  // the 20 and 40 set before.
  QivoAds::SetInterstitialAdsDisplayConditions(5);
  EXPECT_EQ(QivoAds::DisplayConditions().ToString(), "Ads conditions set to: 30/30/5");

  // The remote form the facade parses ("fs_conds"): later fields ignored, bad text ignored.
  Qivo::QivoSauce::SetInterstitialAdsDisplayConditions("10;20;4;99");
  EXPECT_EQ(QivoAds::DisplayConditions().ToString(), "Ads conditions set to: 10/20/4");
  // One bad field rejects the whole text: neither the 30 nor the 2 is taken over, and 10/20/4
  // stays.
  Qivo::QivoSauce::SetInterstitialAdsDisplayConditions("30;x;2");
  EXPECT_EQ(QivoAds::DisplayConditions().ToString(), "Ads conditions set to: 10/20/4");
}

TEST_F(QivoAdsTest, AnInterstitialOnScreenWhenTheRulesChangeReportsToTheOldRules) {
  StartWithLoadedAds({.latency = 0.2, .duration = 1.0});
  QivoAds::ShowInterstitial("NextLevel", {}, true);
  // Swaps the rules while the ad is on screen; its close must still reach the old ones, which have
  // to stay usable until then.
  QivoAds::SetInterstitialAdsDisplayConditions(30, 30, 2);
  // Gives the new rules a count of one, so a close report that reached them and reset the count
  // would be noticed.
  QivoAds::OnGamePlayed();
  AdvanceSeconds(1.2);
  EXPECT_FALSE(network->IsShowingAd());
  EXPECT_EQ(QivoAds::DisplayConditions().lastInterstitialTime, -1.0f);
  EXPECT_EQ(QivoAds::DisplayConditions().gamesPlayedSinceLastInterstitial, 1);
  // The device has seen one all the same: the next rules read that back.
  QivoAds::SetInterstitialAdsDisplayConditions(30, 30, 2);
  // The new rules never saw a show themselves; the flag comes from what the device has stored.
  EXPECT_TRUE(QivoAds::DisplayConditions().firstInterstitialDisplayed);
}

TEST_F(QivoAdsTest, ConsentAndPauseReachTheNetwork) {
  StartServices({});
  QivoAds::SetConsent(false);
  EXPECT_FALSE(network->consent());
  QivoAds::AppPause(true);
  // No frame has been stepped, so pause and consent reach the network even before the placements
  // exist.
  EXPECT_TRUE(network->paused());
  world.ApplicationPause(false);  // the service object passes the engine's notice on
  EXPECT_FALSE(network->paused());
}

}  // namespace
