/*
 * Checks how a rewarded show turns the network's reports into a single true or false for the game.
 * Shows go through QivoAds to the test network, whose spec sets the load latency, the length of
 * the video and when, or whether, the reward comes. The parameterised suite measures the frames
 * between the close report and the answer. The second suite covers shows that fail, never start,
 * run long or stall after the close, and then availability. Clock steps are 60 frames a second, so
 * frame counts and seconds can be converted freely.
 */
#include "tests/services/ads/AdsTestSupport.h"

#include "platform/core/Clock.h"
#include "services/ads/IronSrcRewardedVideo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::AdNetworkSpec;
using engine::AdRewardMode;
using engine::AdShowMode;
using Qivo::QivoAds;

// One row of the reward timing table: what the network does, and the answer the game must get from
// it.
struct OutcomeCase {
  const char* name;
  AdNetworkSpec spec;
  bool rewarded;
  // Frames from the close report to the outcome (the late-reward wait checks every 0.2 s of
  // game time, 12 frames).
  int framesAfterClose;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OutcomeCase. Without it a failure message would show the struct as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

class IronSrcRewardedVideoTest : public test::AdsTest,
                                 public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(IronSrcRewardedVideoTest, TheOutcomeIsDecidedAfterTheCloseReport) {
  const OutcomeCase& c = GetParam();
  StartWithLoadedAds(c.spec);
  ASSERT_TRUE(QivoAds::IsRewardedVideoAvailable());
  // Optional, so that a close that never came is told apart from one in frame 0.
  std::optional<int64_t> closedFrame;
  // Subscribed before the show, so the frame is known whenever the close comes; it is the zero
  // point for framesAfterClose.
  network->onRewardedVideoAdClosed.Subscribe([&] { closedFrame = frame(); });
  std::vector<bool> outcomes;
  std::vector<int64_t> outcomeFrames;
  QivoAds::ShowRewardedVideo("Hint", [&](bool ok) {
    outcomes.push_back(ok);
    outcomeFrames.push_back(frame());
  });
  // The slowest rows need 2 s: a 1 s video, then the full 1 s wait. The other 3 s would bring out
  // a second, unwanted answer.
  AdvanceSeconds(5.0);
  ASSERT_TRUE(closedFrame.has_value());
  EXPECT_EQ(outcomes, std::vector<bool>{c.rewarded});
  ASSERT_EQ(outcomeFrames.size(), 1u);
  // Both frames come from the same counter, so load and play time cancel out and only the wait
  // after the close is left.
  EXPECT_EQ(outcomeFrames[0] - *closedFrame, c.framesAfterClose);
  // Whatever the outcome, the pacing holds the next interstitial back.
  EXPECT_NE(QivoAds::DisplayConditions().lastRewardedVideoTime, -1.0f);
}

// The checks fall 12, 24, 36, 48 and 60 frames after the close. A reward 0.5 s late arrives at
// frame 30, between the second and third check, and is therefore seen at 36. One 1.5 s late would
// arrive at frame 90, after the last check at 60. A reward that is in before the close needs no
// wait, hence 0.
INSTANTIATE_TEST_SUITE_P(
    RewardTimings, IronSrcRewardedVideoTest,
    ::testing::Values(
        OutcomeCase{"before the close", {.latency = 0.2, .duration = 1.0}, true, 0},
        OutcomeCase{
            "never", {.latency = 0.2, .duration = 1.0, .reward = AdRewardMode::No}, false, 60},
        // Found by the third check after the close, at 0.6 s.
        OutcomeCase{
            "0.5 s after the close",
            {.latency = 0.2, .duration = 1.0, .reward = AdRewardMode::Offset, .rewardOffset = 0.5},
            true,
            36},
        // Too late: the wait gives up after five checks, at 1.0 s.
        OutcomeCase{
            "1.5 s after the close",
            {.latency = 0.2, .duration = 1.0, .reward = AdRewardMode::Offset, .rewardOffset = 1.5},
            false,
            60},
        OutcomeCase{
            "0.5 s before the close",
            {.latency = 0.2, .duration = 1.0, .reward = AdRewardMode::Offset, .rewardOffset = -0.5},
            true,
            0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name and needs each
      // to be unique, so everything else is dropped: "0.5 s after the close" becomes
      // 05saftertheclose. Two rows whose names differ only in punctuation or spaces would clash.
      // The cast is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

class IronSrcRewardedFailureTest : public test::AdsTest {};

TEST_F(IronSrcRewardedFailureTest, AVideoThatCannotPlayCompletesWithFalse) {
  StartWithLoadedAds({.latency = 0.2, .show = AdShowMode::Fail});
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("ShopUnlock", [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_TRUE(outcomes.empty()) << "the report comes in a later frame";
  StepFrames(1);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  // Time enough for the late-reward wait to run out, so a second answer from that path would show
  // up here.
  AdvanceSeconds(2.0);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(Logged("RewardedVideoAd",
                     "RewardedVideoAd - AdUnit: rewardedvideo - OnAdFailedToPlayCallback, error: "
                     "the rewarded video could not be shown"));
}

TEST_F(IronSrcRewardedFailureTest, AShowTheNetworkSwallowsCompletesOnceUnrewardedAfterFiveSeconds) {
  StartWithLoadedAds({.latency = 0.2, .show = AdShowMode::Silent});
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("RVWinScne", [&](bool ok) { outcomes.push_back(ok); });
  // 4.9 s and then 5.1 s after the show bracket the 5 s time-out.
  AdvanceSeconds(4.9);
  EXPECT_TRUE(outcomes.empty()) << "the network may still answer";
  AdvanceSeconds(0.2);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  AdvanceSeconds(10.0);
  EXPECT_EQ(outcomes, std::vector<bool>{false}) << "once";
  EXPECT_TRUE(Logged("RewardedVideoAd",
                     "RewardedVideoAd - AdUnit: rewardedvideo - Rewarded video forced to complete "
                     "after timeout"));
}

TEST_F(IronSrcRewardedFailureTest, AVideoStillOnScreenAfterFiveSecondsIsWaitedFor) {
  StartWithLoadedAds({.latency = 0.2, .duration = 8.0});
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("RVWinScne", [&](bool ok) { outcomes.push_back(ok); });
  // 7 s lies past the 5 s time-out but inside the 8 s video; the 2 s that follow take the clock
  // past its end.
  AdvanceSeconds(7.0);
  EXPECT_TRUE(outcomes.empty()) << "the player is still watching";
  AdvanceSeconds(2.0);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(Logged("RewardedVideoAd",
                      "RewardedVideoAd - AdUnit: rewardedvideo - Rewarded video forced to complete "
                      "after timeout"));
}

TEST_F(IronSrcRewardedFailureTest, AnOutcomeStalledAfterTheCloseCompletesFiveSecondsAfterIt) {
  StartWithLoadedAds({.latency = 0.2, .duration = 1.0, .reward = AdRewardMode::No});
  // The game stops its clock as the video leaves: the late-reward wait, in game time, stalls.
  network->onRewardedVideoAdClosed.Subscribe([] { engine::Time::SetTimeScale(0.0f); });
  std::vector<bool> outcomes;
  QivoAds::ShowRewardedVideo("RVWinScne", [&](bool ok) { outcomes.push_back(ok); });
  // The video closes at 1 s, so the forced answer is due at 6 s: 5.9 s is just short of it and 6.1
  // s just past. A time-out counted from the show would already have answered at 5 s.
  AdvanceSeconds(5.9);
  EXPECT_TRUE(outcomes.empty()) << "5 s from the close, not from the show";
  AdvanceSeconds(0.2);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  // Lets the stalled wait go on. It needs at most 1 s of game time, so after 2 s it has ended and
  // must not answer again.
  engine::Time::SetTimeScale(1.0f);
  AdvanceSeconds(2.0);
  EXPECT_EQ(outcomes, std::vector<bool>{false}) << "the wait that ends late gives nothing more";
}

TEST_F(IronSrcRewardedFailureTest, AvailabilityIsTheNetworks) {
  StartServices({.latency = 0.5, .duration = 0.5});
  StepFrames(4);
  EXPECT_FALSE(QivoAds::IsRewardedVideoAvailable());
  AdvanceSeconds(0.6);
  EXPECT_TRUE(QivoAds::IsRewardedVideoAvailable());
  QivoAds::ShowRewardedVideo("Hint", {});
  EXPECT_FALSE(QivoAds::IsRewardedVideoAvailable()) << "the video on screen is used up";
  // The video closes at 0.5 s and only then does the next load begin, ending near 1 s. The checks
  // at 0.6 s and 1.1 s fall on either side of that.
  AdvanceSeconds(0.6);
  EXPECT_FALSE(QivoAds::IsRewardedVideoAvailable()) << "the next one is still loading";
  AdvanceSeconds(0.5);
  EXPECT_TRUE(QivoAds::IsRewardedVideoAvailable());
}

}  // namespace
