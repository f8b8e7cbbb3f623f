#include "tests/services/ads/AdsTestSupport.h"

#include "services/ads/IronSrcInterstitial.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AdShowMode;
using Qivo::QivoAds;

class IronSrcInterstitialTest : public test::AdsTest {
 protected:
  // Shows an interstitial through the manager (forced past the pacing) and records the frames
  // its completion ran in.
  void Show() {
    shownFrame = frame();
    QivoAds::ShowInterstitial(
        "NextLevel", [this] { completions.push_back(frame()); }, true);
  }
  // Frames after the show request at which the completion ran.
  std::vector<int64_t> CompletionDelays() const {
    std::vector<int64_t> delays;
    for (int64_t f : completions) delays.push_back(f - shownFrame);
    return delays;
  }
  std::vector<std::string> InterstitialLines() const {
    std::vector<std::string> found;
    for (const std::string& m : Messages("InterstitialAd"))
      if (m.find("timeout") != std::string::npos ||
          m.find("OnIronSrcShownEvent") != std::string::npos)
        found.push_back(m);
    return found;
  }

  int64_t shownFrame = 0;
  std::vector<int64_t> completions;
};

constexpr const char* kTimeoutFalse =
    "InterstitialAd - AdUnit: interstitial - Interstitial show timeout: False";
constexpr const char* kTimeoutTrue =
    "InterstitialAd - AdUnit: interstitial - Interstitial show timeout: True";
constexpr const char* kForced =
    "InterstitialAd - AdUnit: interstitial - Interstitial forced to complete after timeout";
constexpr const char* kShown = "InterstitialAd - AdUnit: interstitial - OnIronSrcShownEvent";

TEST_F(IronSrcInterstitialTest, ShownAndClosedCompletesOnceOnClose) {
  StartWithLoadedAds({.latency = 0.2, .duration = 3.0});
  Show();
  AdvanceSeconds(10.0);
  // Shown between frames: closed 3 s later, in the 180th frame after the request.
  EXPECT_EQ(CompletionDelays(), std::vector<int64_t>{180});
  EXPECT_EQ(InterstitialLines(), (std::vector<std::string>{kShown, kTimeoutFalse}));
}

TEST_F(IronSrcInterstitialTest, AShowThatStartsLateAndEndsLongAfterTheTimeOutCompletesOnClose) {
  // The network takes 2 s to start it and the player watches for 30 s.
  StartWithLoadedAds({.latency = 0.2, .show = AdShowMode::Silent});
  Show();
  AdvanceSeconds(2.0);
  network->onInterstitialAdShowSucceeded.Invoke();
  AdvanceSeconds(30.0);
  EXPECT_TRUE(completions.empty()) << "the 5 s check found the show started and did nothing";
  network->onInterstitialAdClosed.Invoke();
  AdvanceSeconds(1.0);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(InterstitialLines(), (std::vector<std::string>{kShown, kTimeoutFalse}));
}

class UnstartedShowTest : public IronSrcInterstitialTest,
                          public ::testing::WithParamInterface<AdShowMode> {};

TEST_P(UnstartedShowTest, AShowThatNeverStartsIsForcedToCompleteAfter5Seconds) {
  StartWithLoadedAds({.latency = 0.2, .show = GetParam()});
  // The game may stop its clock behind the ad: the time-out is in real time.
  engine::Time::SetTimeScale(0.0f);
  Show();
  StepFrames(299);
  EXPECT_TRUE(completions.empty());
  StepFrames(2);
  ASSERT_EQ(completions.size(), 1u) << "5 s after the request";
  EXPECT_EQ(InterstitialLines(), (std::vector<std::string>{kTimeoutTrue, kForced}));
  // A close report that comes after all finds nothing more to call.
  network->onInterstitialAdClosed.Invoke();
  AdvanceSeconds(2.0);
  EXPECT_EQ(completions.size(), 1u);
  // The placement fetched again: the game gets its next interstitial.
  EXPECT_TRUE(QivoAds::IsInterstitialAvailable());
}

INSTANTIATE_TEST_SUITE_P(SilentOrFailed, UnstartedShowTest,
                         ::testing::Values(AdShowMode::Silent, AdShowMode::Fail),
                         [](const ::testing::TestParamInfo<AdShowMode>& info) {
                           return info.param == AdShowMode::Silent ? "Silent" : "ShowFailed";
                         });

TEST_F(IronSrcInterstitialTest, RefusedRequestsCompleteAtOnceAndOnlyOnce) {
  StartServices({.latency = 0.2});
  int beforePlacement = 0;
  QivoAds::ShowInterstitial("NextLevel", [&] { ++beforePlacement; });
  StepFrames(4);
  int byPacing = 0;
  QivoAds::ShowInterstitial("NextLevel", [&] { ++byPacing; });
  AdvanceSeconds(10.0);
  EXPECT_EQ(beforePlacement, 1);
  EXPECT_EQ(byPacing, 1);
  EXPECT_TRUE(InterstitialLines().empty()) << "no show, no time-out";
}

TEST_F(IronSrcInterstitialTest, ALoadFailureRetriesAlongTheDelayTableAndASuccessResetsIt) {
  StartServices({.fill = 0.0, .latency = 0.0});
  test::TraceCapture trace;
  AdvanceSeconds(8.0);
  // Loads at 0.1 s after creation, then 1, 2 and 4 s after each failure (which comes a frame
  // after its load).
  std::vector<double> loads;
  for (const std::string& line : trace.Lines())
    if (line.find(R"("call":"load","kind":"interstitial")") != std::string::npos)
      loads.push_back(std::stod(line.substr(line.find("\"t\":") + 4)));
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_NEAR(loads[1] - loads[0], 1.0 + 1.0 / 60.0, 1.5 / 60.0);
  EXPECT_NEAR(loads[2] - loads[1], 2.0 + 1.0 / 60.0, 1.5 / 60.0);
  EXPECT_NEAR(loads[3] - loads[2], 4.0 + 1.0 / 60.0, 1.5 / 60.0);

  network->SetSpec({.fill = 1.0, .latency = 0.0, .duration = 0.0});
  AdvanceSeconds(9.0);  // the 8 s wait, then a load that fills
  ASSERT_TRUE(QivoAds::IsInterstitialAvailable());
  EXPECT_EQ(QivoAds::InterstitialPlacement()->backoff().currentDelayIndex(), 0);
  QivoAds::ShowInterstitial("NextLevel", {}, true);
  StepFrames(2);  // shown and closed: the next fetch follows 0.1 s later
  EXPECT_FALSE(QivoAds::IsInterstitialAvailable());
  AdvanceSeconds(0.15);
  EXPECT_TRUE(QivoAds::IsInterstitialAvailable());
}

}  // namespace
