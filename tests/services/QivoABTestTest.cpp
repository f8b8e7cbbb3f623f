#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/QivoABTest.h"
#include "services/QivoBehaviour.h"
#include "services/ads/QivoAds.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using Qivo::QivoABTest;

// A world whose analytics stand-in holds `values` and becomes ready `readySeconds` after it is
// initialised (negative: never), with a service object that runs routines but no start-up chain.
class QivoABTestFixture : public test::EngineTest {
 protected:
  // The settings and the pacing rules are static and outlive a test, so both are reset before and
  // after each one. That way neither an earlier test nor a later one sees changed values.
  void SetUp() override {
    QivoABTest::ResetForTesting();
    Qivo::QivoAds::ResetForTesting();
  }
  void TearDown() override {
    QivoABTest::ResetForTesting();
    Qivo::QivoAds::ResetForTesting();
  }

  // The readiness delay counts from the Initialize call at the end. Even with a delay of 0 the
  // values can be read only after a frame has been stepped, which is why callers step one first.
  void StartAnalytics(engine::RemoteConfig::Values values, double readySeconds) {
    world.AddSystem<engine::DesktopAnalyticsService>(
        engine::DesktopAnalyticsOptions{.remoteConfigPath = {},
                                        .remoteValues = std::move(values),
                                        .remoteReadySeconds = readySeconds});
    engine::GameAnalytics::Initialize();
  }

  // A disabled QivoBehaviour never starts its chain, but its routines run.
  void AddQuietServiceObject() {
    auto* behaviour =
        engine::GameObject::Create("QivoBehaviour")->AddComponent<Qivo::QivoBehaviour>();
    behaviour->SetEnabled(false);
  }

  test::LogCapture log;
};

struct ValueCase {
  const char* key;
  const char* remote;  // null: the service has no value
  std::function<double()> read;
  double expected;
};
// GoogleTest prints the case with this operator when a check fails. The null test comes first
// because a std::string must not be built from a null pointer.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
  return out << c.key << " = " << (c.remote ? '"' + std::string(c.remote) + '"' : "(none)");
}

class QivoABTestValueTest : public QivoABTestFixture,
                            public ::testing::WithParamInterface<ValueCase> {};

TEST_P(QivoABTestValueTest, ReadsTheRemoteValueOrFallsBackToTheDefault) {
  const ValueCase& c = GetParam();
  engine::RemoteConfig::Values values;
  // A null leaves the key out altogether. That differs from an empty text, which is stored and
  // then fails to parse; both must end in the default.
  if (c.remote) values[c.key] = c.remote;
  StartAnalytics(values, 0.0);
  StepFrames(1);
  ASSERT_TRUE(engine::GameAnalytics::IsRemoteConfigsReady());
  EXPECT_DOUBLE_EQ(c.read(), c.expected);
}

// These small functions widen each getter's result to double, so one table can hold whole-number
// and fractional settings alike.
double Difficulty() {
  return QivoABTest::Difficulty();
}
double ShopOffer() {
  return QivoABTest::LevelsPlayedToShowShopOffer();
}
double OneTimeOffer() {
  return QivoABTest::LevelsPlayedToShowOneTimeOffer();
}
double Chest() {
  return QivoABTest::LevelsPlayedToShowChestTreasure();
}
double AfterLevel() {
  return QivoABTest::InterstitialAfterLevel();
}
double DelayNext() {
  return QivoABTest::DelayShowButtonContinue();
}

// The first five cases show the defaults with nothing stored. In the rest, outer spaces and a sign
// are accepted, while "5.0" for a whole number, a thousands comma and a number too large for an
// int fall back to the default. An infinite delay is refused by the parser, so it gives the
// default 2 and not the upper limit 10.
INSTANTIATE_TEST_SUITE_P(Values, QivoABTestValueTest,
                         ::testing::Values(ValueCase{"fs_after_lv", nullptr, AfterLevel, 0},
                                           ValueCase{"lvp_s_offer", nullptr, ShopOffer, 5},
                                           ValueCase{"lvp_1t_offer", nullptr, OneTimeOffer, 3},
                                           ValueCase{"lvp_chest", nullptr, Chest, 2},
                                           ValueCase{"delay_next", nullptr, DelayNext, 2},
                                           ValueCase{"difficulty", "hard", Difficulty, 0},
                                           ValueCase{"lvp_s_offer", "7", ShopOffer, 7},
                                           ValueCase{"lvp_1t_offer", " 7 ", OneTimeOffer, 7},
                                           ValueCase{"lvp_chest", "+3", Chest, 3},
                                           ValueCase{"difficulty", "-4", Difficulty, -4},
                                           ValueCase{"fs_after_lv", "5.0", AfterLevel, 0},
                                           ValueCase{"lvp_s_offer", "1,000", ShopOffer, 5},
                                           ValueCase{"lvp_s_offer", "", ShopOffer, 5},
                                           ValueCase{"lvp_s_offer", "99999999999", ShopOffer, 5},
                                           ValueCase{"delay_next", "1.5", DelayNext, 1.5},
                                           ValueCase{"delay_next", " 0.25 ", DelayNext, 0.25},
                                           ValueCase{"delay_next", "1,5", DelayNext, 2},
                                           ValueCase{"delay_next", "soon", DelayNext, 2},
                                           ValueCase{"delay_next", "inf", DelayNext, 2}));

// Held to 0-10 s: beyond, the button never comes.
INSTANTIATE_TEST_SUITE_P(HeldDelays, QivoABTestValueTest,
                         ::testing::Values(ValueCase{"delay_next", "10", DelayNext, 10},
                                           ValueCase{"delay_next", "10.5", DelayNext, 10},
                                           ValueCase{"delay_next", "3600", DelayNext, 10},
                                           ValueCase{"delay_next", "1e30", DelayNext, 10},
                                           ValueCase{"delay_next", "-1", DelayNext, 0},
                                           ValueCase{"delay_next", "0", DelayNext, 0}));

TEST_F(QivoABTestFixture, ADelayOutOfRangeIsWarnedAboutOncePerValue) {
  StartAnalytics({{"delay_next", "3600"}}, 0.0);
  StepFrames(1);
  // Drops the lines logged during start-up, so the count below covers the three reads alone.
  log.lines.clear();
  for (int read = 0; read < 3; ++read) EXPECT_FLOAT_EQ(QivoABTest::DelayShowButtonContinue(), 10);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(log.lines[0].tag, "QivoABTest");
  EXPECT_EQ(log.lines[0].message,
            "Remote value delay_next of \"3600\" is out of range (0-10 s): using 10");
}

// The text has only two numbers where the default has three, yet the getter returns it as it is.
// Whether it makes usable rules is decided later, when the pacing is set.
TEST_F(QivoABTestFixture, DisplayConditionsTextIsPassedThroughUnparsed) {
  StartAnalytics({{"fs_conds", "20;40"}}, 0.0);
  EXPECT_EQ(QivoABTest::InterstitialAdsDisplayConditions(), "30;30;2");  // not ready yet
  StepFrames(1);
  EXPECT_EQ(QivoABTest::InterstitialAdsDisplayConditions(), "20;40");
}

TEST_F(QivoABTestFixture, EveryReadAsksTheServiceAnew) {
  StartAnalytics({{"lvp_s_offer", "7"}}, 0.5);
  EXPECT_EQ(QivoABTest::LevelsPlayedToShowShopOffer(), 5);
  AdvanceSeconds(0.5);
  // The extra frame moves the clock past the 0.5 s mark, so the result does not hang on rounding
  // at the exact moment of readiness.
  StepFrames(1);
  EXPECT_EQ(QivoABTest::LevelsPlayedToShowShopOffer(), 7);
}

// Ready 3.1 s after the service starts: the routine polls every 0.2 s from InitABTest, so the
// rules change (30/30/3 to the default text's 30/30/2) and IsInitialized turns true at the first
// poll after readiness, not when the configuration arrives.
TEST_F(QivoABTestFixture, PacingRulesChangeAtTheFirstPollAfterReadiness) {
  // The object comes first, so that the polling routine has something to run on once InitABTest
  // starts it.
  AddQuietServiceObject();
  StartAnalytics({}, 3.1);
  const int64_t start = frame();
  QivoABTest::InitABTest();
  EXPECT_TRUE(log.Contains("QivoABTest: Initializing A/B test default values"));

  int64_t readyFrame = -1;
  int64_t initializedFrame = -1;
  int gamesBefore = -1;
  // The limit of 600 frames is 10 s at 12 frames per 0.2 s. It ends the loop if the flag never
  // turns true, and the checks below then fail.
  while (initializedFrame < 0 && frame() < start + 600) {
    // Read before the frame is stepped, so gamesBefore ends up as the rule that held just before
    // the routine finished.
    const int games = Qivo::QivoAds::DisplayConditions().maxGamesPlayedBetweenInterstitialAds;
    StepFrames(1);
    if (readyFrame < 0 && engine::GameAnalytics::IsRemoteConfigsReady()) readyFrame = frame();
    if (QivoABTest::IsInitialized) {
      initializedFrame = frame();
      gamesBefore = games;
    }
  }
  ASSERT_GT(readyFrame, start);
  // Integer division rounds the wait up to a whole number of 12-frame polls. With readiness 186
  // frames after the start, (186 + 11) / 12 * 12 = 192, so the poll at frame 192 is the first to
  // see it.
  const int64_t firstPollAfter = start + (readyFrame - start + 11) / 12 * 12;
  // If readiness fell exactly on a poll, both frames would be equal and the test could not tell a
  // polled change from an immediate one.
  ASSERT_GT(firstPollAfter, readyFrame) << "the case needs readiness between two polls";
  EXPECT_EQ(initializedFrame, firstPollAfter);
  EXPECT_EQ(gamesBefore, 3);
  const auto& rules = Qivo::QivoAds::DisplayConditions();
  EXPECT_EQ(rules.delayInSecondsBeforeFirstInterstitialAd, 30);
  EXPECT_EQ(rules.delayInSecondsBetweenInterstitialAds, 30);
  EXPECT_EQ(rules.maxGamesPlayedBetweenInterstitialAds, 2);
  EXPECT_TRUE(log.Contains("QivoABTest: Firebase fetch async finished"));
}

// Two numbers are not enough, so the pacing keeps its built-in 30 and 3. The routine still
// finishes and sets IsInitialized: unusable rules do not hold up start-up.
TEST_F(QivoABTestFixture, RemoteRulesReplaceThePacingOnlyWhenTheyHoldThreeIntegers) {
  AddQuietServiceObject();
  StartAnalytics({{"fs_conds", "20;40"}}, 0.0);
  QivoABTest::InitABTest();
  // Half a second covers at least two polls at 0.2 s each.
  AdvanceSeconds(0.5);
  EXPECT_TRUE(QivoABTest::IsInitialized);
  EXPECT_EQ(Qivo::QivoAds::DisplayConditions().maxGamesPlayedBetweenInterstitialAds, 3);
  EXPECT_EQ(Qivo::QivoAds::DisplayConditions().delayInSecondsBeforeFirstInterstitialAd, 30);
}

// Ten seconds is about 50 polls. A stored value of 9 must stay hidden all that time, because
// values count only once the service reports ready.
TEST_F(QivoABTestFixture, NeverReadyKeepsPollingOnDefaults) {
  AddQuietServiceObject();
  StartAnalytics({{"lvp_s_offer", "9"}}, -1.0);
  QivoABTest::InitABTest();
  AdvanceSeconds(10.0);
  EXPECT_FALSE(QivoABTest::IsInitialized);
  EXPECT_EQ(QivoABTest::LevelsPlayedToShowShopOffer(), 5);
  EXPECT_EQ(Qivo::QivoAds::DisplayConditions().maxGamesPlayedBetweenInterstitialAds, 3);
}

// The value field is ignored when parses is false.
struct ParseCase {
  const char* text;
  bool parses;
  int value;
};
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << '"' << c.text << '"';
}

class QivoABTestIntParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(QivoABTestIntParseTest, FollowsTheClassicIntegerRules) {
  const ParseCase& c = GetParam();
  // An unlikely starting value shows whether a failed parse wrote to the output. It must still be
  // there afterwards, so callers can preset a default and skip the result check.
  int out = -12345;
  EXPECT_EQ(QivoABTest::TryParseInt(c.text, out), c.parses) << '"' << c.text << '"';
  EXPECT_EQ(out, c.parses ? c.value : -12345) << '"' << c.text << '"';
}

// White space is allowed around the number but not inside it, so " 7 " parses while "- 3" and "3
// 4" do not. Both ends of the int range parse and one past the top fails. The lowest int is
// written as a subtraction because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, QivoABTestIntParseTest,
                         ::testing::Values(ParseCase{"10", true, 10}, ParseCase{" 7 ", true, 7},
                                           ParseCase{"\t7\n", true, 7}, ParseCase{"+3", true, 3},
                                           ParseCase{"-3", true, -3},
                                           ParseCase{"2147483647", true, 2147483647},
                                           ParseCase{"-2147483648", true, -2147483647 - 1},
                                           ParseCase{"2147483648", false, 0},
                                           ParseCase{"5.0", false, 0}, ParseCase{"1,000", false, 0},
                                           ParseCase{"x", false, 0}, ParseCase{"", false, 0},
                                           ParseCase{"   ", false, 0}, ParseCase{"+", false, 0},
                                           ParseCase{"+-3", false, 0}, ParseCase{"- 3", false, 0},
                                           ParseCase{"3 4", false, 0}, ParseCase{"0x10", false, 0},
                                           ParseCase{"1e3", false, 0}));

TEST(QivoABTestFloatParseTest, ReadsThePointAsTheDecimalSeparator) {
  float out = 0.0f;
  ASSERT_TRUE(QivoABTest::TryParseFloat("1.5", out));
  EXPECT_FLOAT_EQ(out, 1.5f);
  ASSERT_TRUE(QivoABTest::TryParseFloat(" -2 ", out));
  EXPECT_FLOAT_EQ(out, -2.0f);
  ASSERT_TRUE(QivoABTest::TryParseFloat("+.5", out));
  EXPECT_FLOAT_EQ(out, 0.5f);
  ASSERT_TRUE(QivoABTest::TryParseFloat("2e1", out));
  EXPECT_FLOAT_EQ(out, 20.0f);
  // The refused texts include ones a general C parser such as strtof would accept: "nan", "inf"
  // and hexadecimal. "1e99" is well formed but beyond the range of a float, so it fails too and
  // does not become infinity.
  for (const char* bad : {"1,5", "", "abc", "1.5s", "nan", "inf", "0x1p3", "1e99"}) {
    out = 7.0f;
    EXPECT_FALSE(QivoABTest::TryParseFloat(bad, out)) << bad;
    EXPECT_FLOAT_EQ(out, 7.0f) << bad;
  }
}

}  // namespace
