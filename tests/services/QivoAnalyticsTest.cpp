/*
 * Checks the analytics layer by recording what it sends to the analytics and attribution services,
 * what it logs and what it saves in the player preferences. A level start raises the saved game
 * count; a level finish reads that count, compares the score with the saved best, reports the
 * result, tells subscribers and, at certain counts, sends a milestone event. Attribution events
 * wait in a queue until attribution is started. A second fixture covers the start-up of the
 * analytics service, and a third runs the path with the desktop services to look for keys in their
 * output. Because much of this state is static, the fixtures reset it on both sides of a test.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/core/GameObject.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/GameAnalyticsObject.h"
#include "services/QivoAnalytics.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::PlayerPrefs;
using Qivo::QivoAnalytics;
using Qivo::TenjinWrapper;
using Strings = std::vector<std::string>;

// A failed level logs this same line, so tests tell the two outcomes apart by the recorded call
// and not by the log.
constexpr const char* kCompleteLine = "Sending progression event \"Complete\" to Game Analytics.";

// Everything process-wide that these tests touch starts fresh and is put back.
class QivoAnalyticsTest : public test::EngineTest {
 protected:
  // The members below, with their in-class initialisers, are built before this body runs, so the
  // log capture and both recorders are already in place. The level is lowered to DEBUG because
  // tests compare informational lines as well as errors.
  QivoAnalyticsTest() {
    QivoAnalytics::ResetForTesting();
    TenjinWrapper::ResetForTesting();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::DEBUG);
    token = QivoAnalytics::OnGamePlayed.Subscribe([this](int count, bool isNewHighScore) {
      played.push_back({count, isNewHighScore});
    });
  }
  // The subscription captures this fixture, so it must go before the members do; otherwise a later
  // event would write to a destroyed vector. The level then returns to ERROR for the tests that
  // follow.
  ~QivoAnalyticsTest() override {
    QivoAnalytics::OnGamePlayed.Unsubscribe(token);
    QivoAnalytics::ResetForTesting();
    TenjinWrapper::ResetForTesting();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::ERROR);
  }

  // Keeps the logging order and drops lines from other sources, so whole lists can be compared.
  Strings LinesTagged(std::string_view tag) const {
    Strings found;
    for (const auto& line : log.lines)
      if (line.tag == tag) found.push_back(line.message);
    return found;
  }

  struct Played {
    int count;
    bool isNewHighScore;
    bool operator==(const Played&) const = default;
  };
  std::vector<Played> played;
  engine::EventToken token = 0;
  // Clears the variable for the length of the test. A key set on the developer's machine would
  // otherwise change the recorded start-up calls.
  test::ScopedEnv tenjinKey{"KNIFE_TENJIN_API_KEY", std::nullopt};
  test::LogCapture log;
  // The base fixture owns the world and is destroyed after this class's members, so these
  // references stay valid for the whole test.
  test::RecordingAnalytics& analytics = world.AddSystem<test::RecordingAnalytics>();
  test::RecordingAttribution& attribution = world.AddSystem<test::RecordingAttribution>();
};

TEST_F(QivoAnalyticsTest, AFreshInstallCountsLevelsAndSendsTheirEvents) {
  QivoAnalytics::OnGameStarted(0);
  EXPECT_EQ(PlayerPrefs::GetInt("QivoSauce_GameCount"), 1);
  EXPECT_TRUE(QivoAnalytics::HasGameStarted());
  QivoAnalytics::OnGameFinished(0, true, 3.0f);
  EXPECT_FALSE(QivoAnalytics::HasGameStarted());
  EXPECT_EQ(analytics.calls,
            (Strings{"progression start 0.1.0 00000", "progression complete 00000 score 3"}));
  // With no saved best, a score of 3 is a new high score. The second level below scores 0, which
  // does not beat it and reports false.
  EXPECT_EQ(played, (std::vector<Played>{{1, true}}));
  EXPECT_FALSE(log.Contains("_games_played"));

  // The second finished level is the first milestone; attribution has not
  // started, so the event waits in the wrapper's queue.
  QivoAnalytics::OnGameStarted(1);
  QivoAnalytics::OnGameFinished(1, false, 0.0f);
  EXPECT_EQ(analytics.calls.back(), "progression fail 00001 score 0");
  EXPECT_EQ(played.back(), (Played{2, false}));
  EXPECT_TRUE(log.Contains("Sending 2_games_played event to Tenjin."));
  EXPECT_TRUE(attribution.calls.empty());
  QivoAnalytics::InitQivoAnalytics(true, true);
  EXPECT_EQ(attribution.calls.back(), "event 2_games_played");
}

TEST_F(QivoAnalyticsTest, LevelsAreWrittenWithAtLeastFiveDigits) {
  // The padding counts digits, not characters: -7 becomes a minus sign and five digits. Longer
  // numbers are never cut, so 123456 keeps all six.
  const std::pair<int, const char*> cases[] = {
      {0, "00000"}, {7, "00007"}, {12345, "12345"}, {123456, "123456"}, {-7, "-00007"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(QivoAnalytics::LevelText(level), text);
  QivoAnalytics::OnGameStarted(7);
  EXPECT_EQ(analytics.calls.back(), "progression start 0.1.0 00007");
}

TEST_F(QivoAnalyticsTest, TheScoreIsCutTowardZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Converting a NaN or an out-of-range float to int is undefined behaviour in C++, so those
  // scores need fixed results: 0 for NaN and the nearest int limit for 1e20 and -1e20. Ordinary
  // scores lose their fraction, so -2.7 gives -2 and not -3.
  const std::pair<float, int> cases[] = {{12.9f, 12},
                                         {12.0f, 12},
                                         {-2.7f, -2},
                                         {0.99f, 0},
                                         {nan, 0},
                                         {1e20f, std::numeric_limits<int>::max()},
                                         {-1e20f, std::numeric_limits<int>::min()}};
  for (const auto& [score, expected] : cases) EXPECT_EQ(QivoAnalytics::ScoreValue(score), expected);
  QivoAnalytics::OnGameFinished(4, true, 12.9f);
  EXPECT_EQ(analytics.calls.back(), "progression complete 00004 score 12");
}

TEST_F(QivoAnalyticsTest, OnlyABetterScoreReplacesTheBest) {
  PlayerPrefs::SetFloat("QivoSauce_HighScore", 20.0f);
  QivoAnalytics::OnGameFinished(0, true, 15.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("QivoSauce_HighScore"), 20.0f);
  // An equal score is not a new best; the comparison is strict. The reported count stays 0
  // throughout because no level start was called, and a finish does not raise it.
  QivoAnalytics::OnGameFinished(0, true, 20.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("QivoSauce_HighScore"), 20.0f);
  QivoAnalytics::OnGameFinished(0, true, 20.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("QivoSauce_HighScore"), 20.5f);
  EXPECT_EQ(played, (std::vector<Played>{{0, false}, {0, false}, {0, true}}));
}

TEST_F(QivoAnalyticsTest, AFailUsesTheCompleteLineWithTheFailStatus) {
  QivoAnalytics::OnGameFinished(3, false, 1.5f);
  EXPECT_EQ(LinesTagged("QivoAnalytics"), Strings{kCompleteLine});
  EXPECT_EQ(analytics.calls, Strings{"progression fail 00003 score 1"});
  log.lines.clear();
  QivoAnalytics::OnGameFinished(3, true, 1.5f);
  EXPECT_EQ(LinesTagged("QivoAnalytics"), Strings{kCompleteLine});
}

TEST_F(QivoAnalyticsTest, MilestonesAreTheGameCountsTwoTenHundredAndThousand) {
  // Attribution starts first so that milestone events go straight to the recorder. Without this
  // they would wait in the queue and the calls would stay empty.
  TenjinWrapper::InitWithConsent(true);
  // Neighbours such as 3, 11, 999 and 1001, and the multiple 2000, show that the count must match
  // exactly: no milestone repeats.
  const std::pair<int, bool> cases[] = {{0, false},   {1, false},    {2, true},    {3, false},
                                        {10, true},   {11, false},   {100, true},  {999, false},
                                        {1000, true}, {1001, false}, {2000, false}};
  for (const auto& [count, milestone] : cases) {
    SCOPED_TRACE(count);
    attribution.calls.clear();
    log.lines.clear();
    // The count is set directly because a finish only reads it. That lets a single call stand for
    // the thousandth game.
    PlayerPrefs::SetInt("QivoSauce_GameCount", count);
    QivoAnalytics::OnGameFinished(0, true, 0.0f);
    const std::string name = std::to_string(count) + "_games_played";
    const Strings sent = milestone ? Strings{"event " + name} : Strings{};
    // The list also fixes the order: the progression line is logged before the milestone line.
    const Strings lines = milestone
                              ? Strings{kCompleteLine, "Sending " + name + " event to Tenjin."}
                              : Strings{kCompleteLine};
    EXPECT_EQ(attribution.calls, sent);
    EXPECT_EQ(LinesTagged("QivoAnalytics"), lines);
    EXPECT_EQ(played.back().count, count);
  }
}

TEST_F(QivoAnalyticsTest, CustomEventsAreDesignEvents) {
  QivoAnalytics::TrackCustomEvent("MiniGame_Show");
  EXPECT_EQ(LinesTagged("QivoAnalytics"),
            Strings{"Sending custom event to GameAnalytics : MiniGame_Show"});
  EXPECT_EQ(analytics.calls, Strings{"design MiniGame_Show"});
}

TEST_F(QivoAnalyticsTest, AdEventsCarryTheShowingPlacementsAndNoNetwork) {
  // Each kind of ad reads its own static placement. Different names here would reveal an
  // interstitial event that used the reward placement, or the reverse.
  Qivo::Ads::QivoAds::ShowingInterstitialPlacement = "NextLevel";
  Qivo::Ads::QivoAds::ShowingRewardPlacement = "Hint";
  QivoAnalytics::OnFsShown();
  QivoAnalytics::OnRvShown();
  QivoAnalytics::OnFSClicked();
  QivoAnalytics::OnRVClicked();
  QivoAnalytics::OnBNClicked();
  EXPECT_EQ(analytics.calls,
            (Strings{"ad show interstitial none NextLevel", "ad show rewarded_video none Hint",
                     "ad clicked interstitial none NextLevel",
                     "ad clicked rewarded_video none Hint", "ad clicked banner none none"}));
  // The placements are static, so they are emptied again for later tests.
  Qivo::Ads::QivoAds::ShowingInterstitialPlacement = "";
  Qivo::Ads::QivoAds::ShowingRewardPlacement = "";
}

TEST_F(QivoAnalyticsTest, CrossPromotionEvents) {
  // The display's asset type is defined by the cross-promotion display; the
  // events never look at the asset, so any object stands in for it here.
  const int placeholder = 0;
  const auto& asset = *reinterpret_cast<const Qivo::CrossPromoAsset*>(&placeholder);
  QivoAnalytics::OnCrossPromoShown(asset);
  QivoAnalytics::OnCrossPromoClick(asset);
  QivoAnalytics::OnCrossPromoError("no video in the cache");
  // Showing and clicking become design events with fixed names. An error keeps its own text and is
  // sent at debug severity.
  EXPECT_EQ(analytics.calls, (Strings{"design Cross_Promo_Show", "design Cross_Promo_Click",
                                      "error debug no video in the cache"}));
}

TEST_F(QivoAnalyticsTest, AttributionStartsOnlyWhenAsked) {
  // The first argument is the consent and the second asks for attribution. Without the second,
  // neither this call nor a later consent change reaches the attribution service.
  QivoAnalytics::InitQivoAnalytics(true, false);
  QivoAnalytics::SetConsent(false);
  EXPECT_TRUE(attribution.calls.empty());
  QivoAnalytics::InitQivoAnalytics(false, true);
  QivoAnalytics::SetConsent(true);
  // Starting with consent refused still connects, and then opts out. The later consent change adds
  // only the opt in and does not connect again.
  EXPECT_EQ(attribution.calls, (Strings{"initialize without key", "connect", "opt out", "opt in"}));
}

// Start-up of the analytics service: the settings, the service object, the
// refusal of a hand-placed one.
class InitGameAnalyticsTest : public QivoAnalyticsTest {
 protected:
  InitGameAnalyticsTest() {
    Qivo::QivoBehaviour* behaviour = Qivo::QivoBehaviour::Instance();
    // The service object only holds the settings here: its start-up chain must
    // not run.
    behaviour->SetEnabled(false);
    // Only the iOS key is filled in. The other three settings must then come from the environment
    // variables below, and the iOS key exists in both places to show which one wins.
    Qivo::QivoGameConfig config;
    config.GameAnalyticsIOSKey = "CONFIG-IOS-KEY";
    behaviour->SetConfig(config);
  }
  test::ScopedEnv iosKey{"KNIFE_GAMEANALYTICS_IOS_KEY", "ENV-IOS-KEY"};
  test::ScopedEnv iosSecret{"KNIFE_GAMEANALYTICS_IOS_SECRET", "ENV-IOS-SECRET"};
  test::ScopedEnv androidKey{"KNIFE_GAMEANALYTICS_ANDROID_KEY", "ENV-ANDROID-KEY"};
  // Left unset on purpose: a missing secret must end up as an empty text and must not stop
  // start-up.
  test::ScopedEnv androidSecret{"KNIFE_GAMEANALYTICS_ANDROID_SECRET", std::nullopt};
};

TEST_F(InitGameAnalyticsTest, FillsTheSettingsStartsTheServiceThenActivatesItsObject) {
  // An old Android entry shows that existing settings are overwritten in place and not added a
  // second time.
  analytics.settings().platforms.push_back(
      {.platform = engine::RuntimePlatform::Android, .gameKey = "old", .build = "old"});
  // Starts as true so that the test also fails if the callback is never run.
  bool objectActiveAtInitialize = true;
  analytics.onInitialize = [&] {
    // The search finds active objects only, so no result during Initialize means the service
    // object is still inactive at that moment. It has to become visible only after the settings
    // are filled and the service has started.
    objectActiveAtInitialize = engine::FindObjectOfType<engine::GameAnalyticsObject>() != nullptr;
  };

  ASSERT_TRUE(QivoAnalytics::InitGameAnalytics(engine::GameAnalyticsTemplate()));

  const auto& platforms = analytics.settings().platforms;
  // The checks below index both entries, so a wrong size has to end the test here.
  ASSERT_EQ(platforms.size(),
            2u);  // Android kept its place, iOS was added after it
  EXPECT_EQ(platforms[0].platform, engine::RuntimePlatform::Android);
  EXPECT_EQ(platforms[0].gameKey, "ENV-ANDROID-KEY");
  EXPECT_EQ(platforms[0].secretKey, "");
  EXPECT_EQ(platforms[0].build, "0.1.0");
  EXPECT_EQ(platforms[1].platform, engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(platforms[1].gameKey,
            "CONFIG-IOS-KEY");  // a filled-in field wins over the secret
  EXPECT_EQ(platforms[1].secretKey, "ENV-IOS-SECRET");
  EXPECT_EQ(platforms[1].build, "0.1.0");
  EXPECT_FALSE(analytics.settings().infoLogBuild);
  EXPECT_FALSE(analytics.settings().infoLogEditor);
  // Ad impressions are subscribed to after the service has been initialised, and only once.
  EXPECT_EQ(analytics.calls, (Strings{"initialize", "subscribe impressions"}));

  EXPECT_FALSE(objectActiveAtInitialize);
  engine::GameAnalyticsObject* object = engine::FindObjectOfType<engine::GameAnalyticsObject>();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->gameObject().name(), "GameAnalytics");
  // The persistent scene keeps the service object alive when the game changes scenes.
  EXPECT_EQ(object->gameObject().scene(), &world.persistentScene());
  // With the level at DEBUG, even an informational line would appear here, so a normal start-up
  // logs nothing under the captured setup.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(InitGameAnalyticsTest, ASecondAnalyticsObjectStopsStartUp) {
  const char* kError =
      "Looks like GameAnalytics has been added manually to "
      "the scene. please remove your "
      "GameAnalytics object and let QivoBehaviour handle it.";
  // Each case puts an analytics object into the scene by a different route; start-up must refuse
  // both in the same way.
  struct Case {
    const char* name;
    std::function<void()> place;
  };
  const Case cases[] = {
      {"placed by hand",
       [] { engine::GameObject::Create("GA")->AddComponent<engine::GameAnalyticsObject>(); }},
      {"started before",
       [] { ASSERT_TRUE(QivoAnalytics::InitGameAnalytics(engine::GameAnalyticsTemplate())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* found : engine::FindObjectsOfType<engine::GameAnalyticsObject>())
      engine::Destroy(&found->gameObject());
    // A destroyed object goes away only when a frame is stepped. Without this step, the object
    // from the previous case could still be found and the second case's own start-up would be
    // refused.
    StepFrames(1);
    c.place();
    // Cleared after the object is placed, because the second case runs a full start-up and records
    // calls of its own.
    analytics.calls.clear();
    log.lines.clear();
    EXPECT_FALSE(QivoAnalytics::InitGameAnalytics(engine::GameAnalyticsTemplate()));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
    EXPECT_EQ(log.lines[0].tag, "QivoAnalytics");
    EXPECT_EQ(log.lines[0].message, kError);
    // The refusal comes before the service is touched, so nothing is initialised twice. The object
    // already there is kept and no second one is created.
    EXPECT_TRUE(analytics.calls.empty());
    EXPECT_EQ(engine::FindObjectsOfType<engine::GameAnalyticsObject>().size(), 1u);
  }
}

TEST_F(InitGameAnalyticsTest, AnyTemplateGivesAServiceObjectThatIsFoundNextTime) {
  // No template set in the scene: the default one.
  ASSERT_TRUE(QivoAnalytics::InitGameAnalytics(engine::Template{}));
  engine::GameAnalyticsObject* object = engine::FindObjectOfType<engine::GameAnalyticsObject>();
  ASSERT_NE(object, nullptr);
  engine::Destroy(&object->gameObject());
  // The first object has to be gone before the next start-up, which would otherwise be refused as
  // a duplicate.
  StepFrames(1);

  // A scene's own template without the marker still gets one, so a second
  // start-up is caught.
  const engine::Template bare{.name = "Bare", .build = [](engine::GameObject&) {}};
  ASSERT_TRUE(QivoAnalytics::InitGameAnalytics(bare));
  object = engine::FindObjectOfType<engine::GameAnalyticsObject>();
  ASSERT_NE(object, nullptr);
  // The object takes its name from the template, which shows that the scene's template was used
  // and not the default one.
  EXPECT_EQ(object->gameObject().name(), "Bare");
  log.lines.clear();
  EXPECT_FALSE(QivoAnalytics::InitGameAnalytics(bare));
  EXPECT_EQ(log.lines.size(), 1u);
}

// The whole path with the desktop stand-ins: no key or secret ever reaches the
// log, the trace or the event log, wherever it came from.
class SecretsStayOutTest : public test::EngineTest {
 protected:
  // The data path points at a temporary folder, so the secrets file is read from there and the
  // event log is written there, where the test can read it back.
  SecretsStayOutTest() {
    QivoAnalytics::ResetForTesting();
    TenjinWrapper::ResetForTesting();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::DEBUG);
    world.app().dataPath = temp.path().string();
  }
  ~SecretsStayOutTest() override {
    QivoAnalytics::ResetForTesting();
    TenjinWrapper::ResetForTesting();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::ERROR);
  }
  test::TempFolder temp;
  // The keys deliberately come from different places: the Android pair from the environment, the
  // iOS pair from a file, since its variables are unset. Every planted value contains the same
  // marker word in upper or lower case, so two searches find any of them.
  test::ScopedEnv androidKey{"KNIFE_GAMEANALYTICS_ANDROID_KEY", "S3CRET-ANDROID-GAME-KEY"};
  test::ScopedEnv androidSecret{"KNIFE_GAMEANALYTICS_ANDROID_SECRET", "S3CRET-ANDROID-SECRET"};
  test::ScopedEnv iosKey{"KNIFE_GAMEANALYTICS_IOS_KEY", std::nullopt};
  test::ScopedEnv iosSecret{"KNIFE_GAMEANALYTICS_IOS_SECRET", std::nullopt};
  // The wrong shape, so the key warning runs too.
  test::ScopedEnv tenjin{"KNIFE_TENJIN_API_KEY", "s3cret-tenjin-key"};
  test::LogCapture log;
};

TEST_F(SecretsStayOutTest, NoKeyReachesTheLogTheTraceOrTheEventLog) {
  // The iOS pair comes from the data folder's file.
  temp.Write("secrets.json",
             R"({"GameAnalyticsIOSKey":"S3CRET-IOS-KEY","GameAnalyticsIOSSecret":"S3CRET-IOS"})");
  ::chmod((temp / "secrets.json").c_str(),
          0644);  // readable by others: warned about
  Qivo::QivoBehaviour::Instance()->SetEnabled(false);
  // An empty configuration leaves every field to the other sources. A filled-in field would win,
  // and the planted keys would never be used.
  Qivo::QivoBehaviour::Instance()->SetConfig({});

  test::TraceCapture trace;
  // Asks for attribution as well, so that its key is read and checked in the same run.
  QivoAnalytics::InitQivoAnalytics(true, true);
  ASSERT_TRUE(QivoAnalytics::InitGameAnalytics(engine::GameAnalyticsTemplate()));
  QivoAnalytics::OnGameStarted(0);
  QivoAnalytics::OnGameFinished(0, true, 2.0f);
  StepFrames(2);
  const Strings traced = trace.Lines();

  // These checks show that the code handling the keys really ran and wrote its messages. Without
  // them, an empty log would pass the searches below. The log may say that a key is set, but not
  // what it is.
  EXPECT_TRUE(log.Contains("game key set, secret key set"));
  EXPECT_TRUE(log.Contains("not 32 upper-case letters and digits"));
  EXPECT_TRUE(log.Contains("can be read by other users"));
  ASSERT_GE(traced.size(), 4u);
  const std::string events = test::ReadText(temp / engine::EventLog::kFileName);
  // Finding the finished level proves that the event log was written and read back, so the later
  // search does not pass on an empty text.
  EXPECT_NE(events.find(R"("status":"complete","p1":"00000","score":2)"), std::string::npos);
  // The search is case-sensitive, so both spellings of the marker are needed to cover the game
  // keys and the attribution key.
  for (const char* secret : {"S3CRET", "s3cret"}) {
    SCOPED_TRACE(secret);
    EXPECT_FALSE(log.Contains(secret));
    for (const std::string& line : traced) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(events.find(secret), std::string::npos);
  }
}

}  // namespace
