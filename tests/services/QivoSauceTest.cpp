/*
 * Checks the static QivoSauce entry points for vibration, ad pacing, level reports, ads and cross
 * promotion by what they leave behind: stored preferences, trace events, log lines and callbacks.
 * The fixture resets the ad and analytics statics before and after each test, since static state
 * would otherwise carry over into the next one. A test that reads the trace opens it first, acts,
 * and then calls TracedKinds, which closes the file before parsing it.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/io/TempFolder.h"

#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/QivoAnalytics.h"
#include "services/QivoSauce.h"
#include "services/ads/QivoAds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::QivoSauce;

class QivoSauceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    Qivo::QivoAds::ResetForTesting();
    Qivo::QivoAnalytics::ResetForTesting();
  }
  void TearDown() override {
    // The trace is closed before the removal because some platforms refuse to delete an open file.
    // For a test that never opened a trace, remove finds nothing and returns false without an
    // error.
    engine::trace::Close();
    std::filesystem::remove(tracePath_);
    Qivo::QivoAds::ResetForTesting();
    Qivo::QivoAnalytics::ResetForTesting();
  }

  // ASSERT_TRUE returns from this helper only, so after a failed open the test is marked as failed
  // but its body still runs on.
  void OpenTrace() { ASSERT_TRUE(engine::trace::Open(tracePath_.string())); }
  // The kinds of the events traced since OpenTrace (closes the trace).
  std::vector<std::string> TracedKinds() {
    engine::trace::Close();
    std::vector<std::string> kinds;
    std::ifstream file(tracePath_);
    // Each line has to be one JSON object: parse throws on a malformed line, while an object
    // without "ev" adds an empty kind.
    for (std::string line; std::getline(file, line);)
      kinds.push_back(nlohmann::json::parse(line).value("ev", ""));
    return kinds;
  }

  test::LogCapture log;

 private:
  // A folder of its own: the same test of another suite running beside this one traces too.
  test::TempFolder folder_;
  // Must stay below folder_: members are initialized in the order of declaration, and this path is
  // built from the folder.
  std::filesystem::path tracePath_ = folder_ / "trace.jsonl";
};

TEST_F(QivoSauceTest, VibrationIsOnForAFreshInstallAndFollowsTheSwitch) {
  EXPECT_TRUE(QivoSauce::GetVibration());
  QivoSauce::SetVibration(false);
  EXPECT_FALSE(QivoSauce::GetVibration());
  // The default -7 is a value the switch does not store, so a missing key fails the check instead
  // of passing for 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QivoSauce_Vibration", -7), 0);
  QivoSauce::SetVibration(true);
  EXPECT_TRUE(QivoSauce::GetVibration());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QivoSauce_Vibration", -7), 1);
}

TEST_F(QivoSauceTest, AnyStoredValueButOneIsOff) {
  // The setting is on for exactly 1, not for any non-zero value, so 2, -1 and 100 read as off just
  // like 0.
  for (int stored : {0, 2, -1, 100}) {
    engine::PlayerPrefs::SetInt("QivoSauce_Vibration", stored);
    EXPECT_FALSE(QivoSauce::GetVibration()) << stored;
  }
  engine::PlayerPrefs::SetInt("QivoSauce_Vibration", 1);
  EXPECT_TRUE(QivoSauce::GetVibration());
}

TEST_F(QivoSauceTest, PlayHapticPulsesOnlyWhileVibrationIsOn) {
  OpenTrace();
  QivoSauce::PlayHaptic(engine::HapticTypes::MediumImpact);
  QivoSauce::PlayHaptic(engine::HapticTypes::None);  // the type does not change the pulse
  QivoSauce::SetVibration(false);
  QivoSauce::PlayHaptic(engine::HapticTypes::HeavyImpact);
  // The first two calls give the two pulses, "pref" comes from SetVibration(false) writing its
  // value, and the third call leaves no event.
  EXPECT_EQ(TracedKinds(), (std::vector<std::string>{"haptic", "haptic", "pref"}));
}

struct AdConfigCase {
  const char* adConfig;
  std::optional<std::array<int, 3>> rules;  // nullopt: the rules stay as they were
};
// GoogleTest finds this operator through the type's namespace and uses it to print the parameter;
// without it a failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const AdConfigCase& c) {
  return out << '"' << c.adConfig << '"';
}

class QivoSauceAdConfigTest : public QivoSauceTest,
                              public ::testing::WithParamInterface<AdConfigCase> {};

TEST_P(QivoSauceAdConfigTest, ReplacesThePacingRulesOnlyForThreeIntegers) {
  const AdConfigCase& c = GetParam();
  // The starting rules 11, 12, 13 match no result in the table, so rules left alone can be told
  // from rules that were replaced.
  QivoSauce::SetInterstitialAdsDisplayConditions(11, 12, 13);
  QivoSauce::SetInterstitialAdsDisplayConditions(c.adConfig);
  const auto& rules = Qivo::QivoAds::DisplayConditions();
  const std::array<int, 3> expected = c.rules.value_or(std::array<int, 3>{11, 12, 13});
  EXPECT_EQ(rules.delayInSecondsBeforeFirstInterstitialAd, expected[0]) << c.adConfig;
  EXPECT_EQ(rules.delayInSecondsBetweenInterstitialAds, expected[1]) << c.adConfig;
  EXPECT_EQ(rules.maxGamesPlayedBetweenInterstitialAds, expected[2]) << c.adConfig;
}

// The first three fields between semicolons decide. Whatever follows them is ignored, so
// "10;20;4;x" gives 10, 20, 4, but one bad or empty field among the three rejects the whole text:
// "1;2;3.5" leaves 11, 12, 13 and not a mix. Spaces around a number and a plus sign are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, QivoSauceAdConfigTest,
    ::testing::Values(AdConfigCase{"30;30;2", std::array<int, 3>{30, 30, 2}},
                      AdConfigCase{"30;45", std::nullopt},
                      AdConfigCase{"10;20;4;99", std::array<int, 3>{10, 20, 4}},
                      AdConfigCase{"10;20;4;x", std::array<int, 3>{10, 20, 4}},
                      AdConfigCase{"a;1;2", std::nullopt}, AdConfigCase{"1;2;3.5", std::nullopt},
                      AdConfigCase{" 5 ;+6; 7", std::array<int, 3>{5, 6, 7}},
                      AdConfigCase{"1;;3", std::nullopt}, AdConfigCase{"", std::nullopt},
                      AdConfigCase{"1,2,3", std::nullopt}));

TEST_F(QivoSauceTest, FinishedLevelIsReportedThenCountedForThePacing) {
  // Done before the trace opens, so that nothing the start-up might trace gets into the count
  // below.
  engine::GameAnalytics::Initialize();
  OpenTrace();
  QivoSauce::OnGameStarted(0);
  QivoSauce::OnGameFinished(0, true, 12.9f);
  QivoSauce::OnGameFinished(1, false, 3.0f);
  // A won and a lost level both count for the pacing, while the start does not: two finishes give
  // 2.
  EXPECT_EQ(Qivo::QivoAds::DisplayConditions().gamesPlayedSinceLastInterstitial, 2);
  int analytics = 0;
  for (const std::string& kind : TracedKinds()) analytics += kind == "analytics";
  EXPECT_EQ(analytics, 3);  // one start, one complete, one fail
}

TEST_F(QivoSauceTest, RefusedAdsAnswerAtOnce) {
  // Before the ads manager has placements: nothing can be shown, nobody waits.
  QivoSauce::ShowInterstitial("NextLevel");  // no completion is fine
  int completions = 0;
  QivoSauce::ShowInterstitial("ReplayLevel", [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  // The optional separates a callback that got false from one that never ran.
  std::optional<bool> rewarded;
  QivoSauce::ShowRewardedVideo("Hint", [&](bool result) { rewarded = result; });
  EXPECT_EQ(rewarded, std::optional<bool>(false));
  EXPECT_FALSE(QivoSauce::IsInterstitialAvailable());
  EXPECT_FALSE(QivoSauce::IsRewardedVideoAvailable());
  EXPECT_TRUE(log.Contains("No registered interstitial ad unit."));
}

TEST_F(QivoSauceTest, CrossPromotionAnswersNothingToShowAtOnce) {
  int failures = 0;
  bool shown = false;
  QivoSauce::ShowCrossPromo([&](const Qivo::CrossPromoAsset&) { shown = true; },
                            [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(shown);
  QivoSauce::ShowCrossPromo({}, {});  // both callbacks may be absent
  QivoSauce::HideCrossPromo();
  QivoSauce::TryToShowAppRater();
  // Both ShowCrossPromo calls, HideCrossPromo and TryToShowAppRater give the four lines, so any
  // further log line on these paths breaks this count.
  EXPECT_EQ(log.lines.size(), 4u);  // one line each
}

}  // namespace
