/*
 * Moves a clock to chosen times and checks whether the pacing rules allow an interstitial, by
 * state, log text and result. A recent rewarded video blocks first; after that, a device that has
 * never shown an interstitial waits for the first delay, and any other needs either enough time or
 * enough finished games. InterstitialDisplayed, RewardedVideoDisplayed and GamePlayed feed the
 * rules. Whether a first interstitial was shown is kept in the preferences, while times and the
 * games count belong to the rules object.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/io/PlayerPrefs.h"
#include "services/ads/InterstitialAdDisplayConditions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Qivo::Ads::InterstitialAdDisplayConditions;
using State = InterstitialAdDisplayConditions::InterstitialAdConditionState;

// A missing key means that no interstitial has been shown on this device yet; the first one stores
// 0 here.
constexpr const char* kFirstLaunchKey = "QivoSauce.Interstitial.FirstAppLaunch";

class InterstitialAdDisplayConditionsTest : public test::EngineTest {
 protected:
  // One frame that brings unscaled time to `seconds` since start-up.
  void At(double seconds) { world.Frame(seconds - world.clock().unscaledTime()); }

  test::LogCapture log;
};

// One case plays its steps in a fixed order: interstitial, rewarded video, finished games,
// question. The times are seconds since the start of the run and must not decrease, because the
// clock is moved by the difference. An empty time skips that step.
struct PacingCase {
  const char* name;
  bool returningPlayer;                  // the device saw an interstitial in an earlier run
  std::optional<double> interstitialAt;  // an interstitial completed then in this run
  std::optional<double> rewardedAt;      // a rewarded video ended then
  int gamesAfterwards;                   // finished games since
  double now;
  const char* expected;  // state and status as logged
  bool allowed;
};

TEST_F(InterstitialAdDisplayConditionsTest, PacingTable) {
  // The exact gap decides, and the text shows it rounded. Before any rewarded video the last one
  // counts as shown at -1 s: at 3.9 s the gap is 4.9, printed as 5s but still too short, and at
  // 4.0 s it is 5 and the hold ends. A returning player's last interstitial starts at -1 s as
  // well, so 29.0 s already gives the full 30. The first interstitial is measured from 0 instead,
  // hence 4s/30s at 4.0 s.
  const PacingCase cases[] = {
      {"fresh install, too early (29.9 written as 30)",
       false,
       {},
       {},
       0,
       29.9,
       "FirstInterstitialTooEarly - 30s/30s",
       false},
      {"fresh install, at 30 s",
       false,
       {},
       {},
       0,
       30.0,
       "FirstInterstitialReadyToShow - 30s/30s",
       true},
      {"fresh install: the games count plays no part",
       false,
       {},
       {},
       5,
       20.0,
       "FirstInterstitialTooEarly - 20s/30s",
       false},
      {"the first 4 s of a run count as after a rewarded video",
       false,
       {},
       {},
       0,
       3.9,
       "RewardedVideoWasPlayedRecently - 5s/5s",
       false},
      {"from 4 s the other rules apply",
       false,
       {},
       {},
       0,
       4.0,
       "FirstInterstitialTooEarly - 4s/30s",
       false},
      {"10 s after an interstitial, 1 game",
       false,
       100.0,
       {},
       1,
       110.0,
       "InterstitialTooEarlyAndNotEnoughGamesPlayed - 10s/30s - 1/2",
       false},
      {"10 s after an interstitial, 2 games",
       false,
       100.0,
       {},
       2,
       110.0,
       "EnoughGamesWerePlayed - 10s/30s - 2/2",
       true},
      {"30 s after an interstitial, no game",
       false,
       100.0,
       {},
       0,
       130.0,
       "InterstitialReadyToShow - 30s/30s",
       true},
      {"just after a rewarded video, even with 10 games", false, 100.0, 200.0, 10, 204.9,
       "RewardedVideoWasPlayedRecently - 5s/5s", false},
      {"5 s after a rewarded video", false, 100.0, 200.0, 10, 205.0,
       "InterstitialReadyToShow - 105s/30s", true},
      {"returning player: the run's start counts as an interstitial at -1 s",
       true,
       {},
       {},
       0,
       29.0,
       "InterstitialReadyToShow - 30s/30s",
       true},
      {"returning player, too early",
       true,
       {},
       {},
       1,
       28.0,
       "InterstitialTooEarlyAndNotEnoughGamesPlayed - 29s/30s - 1/2",
       false},
      {"returning player, enough games even earlier",
       true,
       {},
       {},
       2,
       10.0,
       "EnoughGamesWerePlayed - 11s/30s - 2/2",
       true},
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own gives each case a clock that starts over; the fixture's At would move the
    // fixture's world, which is why the case has its own helper.
    engine::World run{engine::WorldConfig{.seed = 1}};
    auto at = [&run](double seconds) { run.Frame(seconds - run.clock().unscaledTime()); };
    // Has to come before the rules are made, because they read the key when they are constructed.
    if (c.returningPlayer) engine::PlayerPrefs::SetInt(kFirstLaunchKey, 0);
    InterstitialAdDisplayConditions conditions(30, 30, 2);
    if (c.interstitialAt) {
      at(*c.interstitialAt);
      conditions.InterstitialDisplayed();
    }
    if (c.rewardedAt) {
      at(*c.rewardedAt);
      conditions.RewardedVideoDisplayed(false);
    }
    for (int i = 0; i < c.gamesAfterwards; ++i) conditions.GamePlayed();
    at(c.now);
    // Drops the lines written by the constructor and the events above, so the one line left to
    // check comes from AreConditionsMet.
    log.lines.clear();
    EXPECT_EQ(conditions.AreConditionsMet(), c.allowed);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].tag, "AdDisplayConditions");
    EXPECT_EQ(log.lines[0].message, c.expected);
    EXPECT_EQ(conditions.GetCurrentStateToString(), c.expected);
  }
}

TEST_F(InterstitialAdDisplayConditionsTest, TheLimitsAreLoggedWhenTheRulesAreMade) {
  InterstitialAdDisplayConditions remoteDefault(30, 30, 2);
  EXPECT_TRUE(
      log.Contains("QivoSauce/AdDisplayConditions: Interstitial ads display conditions "
                   "set to : Ads conditions set to: 30/30/2 (first interstitial: False)"));
  // The text reads delay before the first / delay between / games. Without arguments the games
  // limit is 3, and a single argument replaces that limit alone.
  EXPECT_EQ(InterstitialAdDisplayConditions().ToString(), "Ads conditions set to: 30/30/3");
  EXPECT_EQ(InterstitialAdDisplayConditions(7).ToString(), "Ads conditions set to: 30/30/7");
  EXPECT_EQ(InterstitialAdDisplayConditions(10, 20, 4).ToString(),
            "Ads conditions set to: 10/20/4");
}

TEST_F(InterstitialAdDisplayConditionsTest, LimitsOutOfRangeAreHeldToItWithOneWarning) {
  struct Case {
    int before, between, games;
    const char* held;
  };
  // Both delays are held to 0 to 3600 seconds and the games to 0 to 1000, each by itself: 30, -1,
  // -5 becomes 30/0/0, with one warning for the two bad values. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int literal.
  for (const Case& c : {Case{-30, 30, 2, "0/30/2"}, Case{30, -1, -5, "30/0/0"},
                        Case{2147483647, 30, 2147483647, "3600/30/1000"},
                        Case{-2147483647 - 1, 3601, 1001, "0/3600/1000"}}) {
    SCOPED_TRACE(c.held);
    log.lines.clear();
    const InterstitialAdDisplayConditions conditions(c.before, c.between, c.games);
    EXPECT_EQ(conditions.ToString(), std::string("Ads conditions set to: ") + c.held);
    int warnings = 0;
    for (const auto& line : log.lines)
      if (line.severity == engine::LogSeverity::Warning) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("using " + std::string(c.held))) << "the warning says what holds";
  }
  log.lines.clear();
  // The limits themselves are in range, so they are kept without a warning.
  InterstitialAdDisplayConditions edges(0, 3600, 1000);
  EXPECT_EQ(edges.ToString(), "Ads conditions set to: 0/3600/1000");
  for (const auto& line : log.lines) EXPECT_NE(line.severity, engine::LogSeverity::Warning);
}

TEST_F(InterstitialAdDisplayConditionsTest, TheFirstInterstitialIsRememberedOnTheDevice) {
  InterstitialAdDisplayConditions conditions;
  EXPECT_FALSE(conditions.firstInterstitialDisplayed);
  // Making the rules does not write the key; InterstitialDisplayed does.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(kFirstLaunchKey));
  At(40.0);
  conditions.InterstitialDisplayed();
  EXPECT_TRUE(conditions.firstInterstitialDisplayed);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kFirstLaunchKey, -1), 0);
  EXPECT_FLOAT_EQ(conditions.lastInterstitialTime, 40.0f);

  // Rules made later in the run (or in a later run) read it back, with the rest started over.
  InterstitialAdDisplayConditions replaced(30, 30, 2);
  EXPECT_TRUE(replaced.firstInterstitialDisplayed);
  EXPECT_EQ(replaced.lastInterstitialTime, -1.0f);
  EXPECT_TRUE(log.Contains("(first interstitial: True)"));
}

TEST_F(InterstitialAdDisplayConditionsTest, AnInterstitialStartsTheGamesCountOver) {
  InterstitialAdDisplayConditions conditions(30, 30, 2);
  At(50.0);
  conditions.InterstitialDisplayed();
  conditions.GamePlayed();
  conditions.GamePlayed();
  // Only 10 of the 30 seconds have passed, so it is the two games that allow the next
  // interstitial.
  At(60.0);
  EXPECT_EQ(conditions.CurrentState(), State::EnoughGamesWerePlayed);
  conditions.InterstitialDisplayed();
  EXPECT_EQ(conditions.gamesPlayedSinceLastInterstitial, 0);
  At(61.0);
  // One second later, with the count back at 0, neither the time nor the games suffice.
  EXPECT_EQ(conditions.CurrentState(), State::InterstitialTooEarlyAndNotEnoughGamesPlayed);
}

TEST_F(InterstitialAdDisplayConditionsTest, ARewardedVideoHoldsInterstitialsWhateverItsOutcome) {
  InterstitialAdDisplayConditions conditions;
  At(100.0);
  conditions.RewardedVideoDisplayed(true);
  EXPECT_TRUE(
      log.Contains("QivoSauce/AdDisplayConditions: Rewarded Videos Delay Fullscreen is "
                   "enabled. Delaying the next interstitial by 5..."));
  At(104.0);
  EXPECT_EQ(conditions.CurrentState(), State::RewardedVideoWasPlayedRecently);
  At(106.0);
  // A second video starts the 5 s again from 106: at 110.9 the gap is 4.9 and still blocks, though
  // the first video is 10.9 s old, and at 111 it ends.
  conditions.RewardedVideoDisplayed(false);
  At(110.9);
  EXPECT_EQ(conditions.CurrentState(), State::RewardedVideoWasPlayedRecently);
  At(111.0);
  EXPECT_EQ(conditions.CurrentState(), State::FirstInterstitialReadyToShow);
}

TEST_F(InterstitialAdDisplayConditionsTest, SlowMotionDoesNotStretchThePacing) {
  InterstitialAdDisplayConditions conditions;
  engine::Time::SetTimeScale(0.0f);
  // At moves the unscaled clock, which runs on at time scale 0; 31 s is past the first delay of
  // 30.
  At(31.0);
  EXPECT_EQ(conditions.CurrentState(), State::FirstInterstitialReadyToShow);
}

}  // namespace
