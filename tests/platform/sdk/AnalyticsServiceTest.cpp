/*
 * Tests the desktop analytics service from registration to recorded output. Events are checked in
 * three places: the trace, the line-by-line event file in the data folder, and the captured log.
 * The service must be initialized before it accepts events, and the settings are filled in before
 * that call. The later tests cover remote config values, which become readable on a frame after
 * initialization once a set time has passed, and which fall back to the caller's default until
 * then.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/TestMediationNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::AdAction;
using engine::AdType;
using engine::DesktopAnalyticsOptions;
using engine::DesktopAnalyticsService;
using engine::ErrorSeverity;
using engine::ProgressionStatus;

// Gives each test a fresh world, a temporary folder and a captured log. The folder is not the data
// folder until a test assigns it, so by default nothing is written there.
class DesktopAnalyticsTest : public test::EngineTest {
 protected:
  test::TempFolder temp;
  test::LogCapture log;

  // Registers the service without starting it, for tests that fill in settings or look at the
  // state before Initialize.
  DesktopAnalyticsService& Make(DesktopAnalyticsOptions options = {}) {
    return world.AddSystem<DesktopAnalyticsService>(std::move(options));
  }
  DesktopAnalyticsService& MakeStarted(DesktopAnalyticsOptions options = {}) {
    DesktopAnalyticsService& service = Make(std::move(options));
    // Turned off before the start so that single events add no information lines, which lets tests
    // count log lines exactly. The start line is still logged.
    service.settings().infoLogBuild = false;
    service.Initialize();
    return service;
  }
  std::filesystem::path EventFile() const { return temp / engine::EventLog::kFileName; }
};

TEST_F(DesktopAnalyticsTest, GetFindsTheRegisteredServiceOrAddsTheDesktopOne) {
  test::RecordingAnalytics& double_ = world.AddSystem<test::RecordingAnalytics>();
  // The lookup goes by the base type, so a registered double takes the place of the desktop
  // service, also for calls through the static functions.
  EXPECT_EQ(&engine::AnalyticsService::Get(), &double_);
  engine::GameAnalytics::NewDesignEvent("through the static face");
  EXPECT_EQ(double_.calls, std::vector<std::string>{"design through the static face"});

  // The new world becomes the one that Get searches. It has no analytics service, so the desktop
  // one is added on the first call, and the second call must find that same object instead of
  // adding another.
  engine::World other;
  EXPECT_NE(dynamic_cast<DesktopAnalyticsService*>(&engine::AnalyticsService::Get()), nullptr);
  EXPECT_EQ(&engine::AnalyticsService::Get(), &engine::AnalyticsService::Get());
}

TEST_F(DesktopAnalyticsTest, EventsAreTracedWithAbsentMembersLeftOut) {
  test::TraceCapture trace;
  DesktopAnalyticsService& service = MakeStarted();
  service.NewProgressionEvent(ProgressionStatus::Start, "0.1.0", "00007");
  // The second part is absent but a score is given, so "p2" has to vanish from the line without
  // taking "score" with it.
  service.NewProgressionEvent(ProgressionStatus::Complete, "00007", std::nullopt, 12);
  service.NewProgressionEvent(ProgressionStatus::Fail, "00007", "b", -3);
  service.NewProgressionEvent(ProgressionStatus::Fail, "00008");
  service.NewDesignEvent("Cross_Promo_Show");
  service.NewAdEvent(AdAction::Show, AdType::RewardedVideo, "none", "Hint");
  service.NewAdEvent(AdAction::Clicked, AdType::Banner, "none", "none");
  service.NewErrorEvent(ErrorSeverity::Debug, "no \"video\"");
  const std::vector<std::string> expected = {
      R"({"ev":"analytics","type":"progression","status":"start","p1":"0.1.0","p2":"00007"})",
      R"({"ev":"analytics","type":"progression","status":"complete","p1":"00007","score":12})",
      R"({"ev":"analytics","type":"progression","status":"fail","p1":"00007","p2":"b","score":-3})",
      R"({"ev":"analytics","type":"progression","status":"fail","p1":"00008"})",
      R"({"ev":"analytics","type":"design","name":"Cross_Promo_Show"})",
      R"({"ev":"analytics","type":"ad","action":"show","ad":"rewarded_video","network":"none","placement":"Hint"})",
      R"({"ev":"analytics","type":"ad","action":"clicked","ad":"banner","network":"none","placement":"none"})",
      R"({"ev":"analytics","type":"error","severity":"debug","msg":"no \"video\""})",
  };
  // Whole lines are compared, so the order of the members and the escaping of the quotes are fixed
  // as well, not just the values.
  EXPECT_EQ(trace.Events("analytics"), expected);
}

TEST_F(DesktopAnalyticsTest, EventsAreAppendedToTheDataFoldersLogWithTheWallTime) {
  world.app().dataPath = temp.path().string();
  // A line from an earlier run shows that the service appends: it must stay first, with the two
  // new events after it.
  test::WriteBytes(EventFile(), "{\"earlier\":true}\n");
  DesktopAnalyticsService& service = MakeStarted();
  service.NewDesignEvent("first");
  service.NewAdEvent(AdAction::Show, AdType::Interstitial, "none", "NextLevel");

  const std::vector<std::string> lines = test::ReadLines(EventFile());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"earlier\":true}");
  // These lines are parsed and not compared as text because the time in them differs from run to
  // run.
  const nlohmann::json first = nlohmann::json::parse(lines[1]);
  const nlohmann::json second = nlohmann::json::parse(lines[2]);
  // "yyyy-MM-dd HH:mm:ss"
  EXPECT_EQ(first.at("time").get<std::string>().size(), 19u);
  EXPECT_EQ(first.at("ev"), "analytics");
  EXPECT_EQ(first.at("name"), "first");
  EXPECT_EQ(second.at("placement"), "NextLevel");
  EXPECT_EQ(second.at("ad"), "interstitial");
}

TEST_F(DesktopAnalyticsTest, ALogAtItsSizeMovesToTheOneOldFileBeforeTheNextLine) {
  world.app().dataPath = temp.path().string();
  const std::filesystem::path old = temp / engine::EventLog::kOldFileName;
  // An old file already exists, so the move has to replace it.
  test::WriteBytes(old, "{\"oldest\":true}\n");
  // One byte short of the limit: the next line does not fit.
  const std::string full = std::string(engine::EventLog::kRotateBytes - 2, 'x') + "\n";
  test::WriteBytes(EventFile(), full);
  DesktopAnalyticsService& service = MakeStarted();
  service.NewDesignEvent("first after");
  service.NewDesignEvent("second after");

  // The size tells the two apart: the short "oldest" line would be far smaller than the log that
  // was just moved.
  EXPECT_EQ(std::filesystem::file_size(old), full.size()) << "the full log, moved whole";
  const std::vector<std::string> lines = test::ReadLines(EventFile());
  ASSERT_EQ(lines.size(), 2u) << "both new events in the fresh log, nothing lost";
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("name"), "first after");
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("name"), "second after");
  EXPECT_FALSE(std::filesystem::exists(temp / "analytics.jsonl.2")) << "one old file only";
}

TEST_F(DesktopAnalyticsTest, ALogBelowItsSizeIsAppendedToInPlace) {
  world.app().dataPath = temp.path().string();
  // Half the limit leaves ample room for one more event, so no old file may appear. The filler
  // counts as one line, the event as the second.
  const std::string nearlyFull = std::string(engine::EventLog::kRotateBytes / 2, 'x') + "\n";
  test::WriteBytes(EventFile(), nearlyFull);
  MakeStarted().NewDesignEvent("fits");
  EXPECT_FALSE(std::filesystem::exists(temp / engine::EventLog::kOldFileName));
  EXPECT_EQ(test::ReadLines(EventFile()).size(), 2u);
}

TEST_F(DesktopAnalyticsTest, WithoutADataFolderEventsAreOnlyTraced) {
  test::TraceCapture trace;
  // The data path is never set in this test, so the trace is the only place where the event can be
  // seen.
  MakeStarted().NewDesignEvent("only traced");
  EXPECT_EQ(trace.Events("analytics").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(EventFile()));
}

TEST_F(DesktopAnalyticsTest, AnUnwritableLogCostsOneLineAndKeepsTheTrace) {
  // The folder is never created, so the log file cannot be opened.
  world.app().dataPath = (temp / "missing-folder").string();
  test::TraceCapture trace;
  DesktopAnalyticsService& service = MakeStarted();
  service.NewDesignEvent("a");
  service.NewDesignEvent("b");
  EXPECT_EQ(trace.Events("analytics").size(), 2u);
  // Two events fail to reach the file but only one error is logged, so a broken disk does not
  // flood the log. Tracing does not depend on the file.
  ASSERT_EQ(log.lines.size(), 2u);  // the start line and one failure
  EXPECT_EQ(log.lines[1].severity, engine::LogSeverity::Error);
  EXPECT_EQ(log.lines[1].tag, "EventLog");
}

TEST_F(DesktopAnalyticsTest, EventsBeforeInitializeAreDroppedWithAWarning) {
  test::TraceCapture trace;
  // Uses Make, not MakeStarted, since the missing start is the point here. The event is not kept
  // for later: it leaves no trace, only the one warning.
  DesktopAnalyticsService& service = Make();
  service.NewDesignEvent("too early");
  EXPECT_TRUE(trace.Events("analytics").empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
}

TEST_F(DesktopAnalyticsTest, InformationLinesFollowTheBuildSwitch) {
  DesktopAnalyticsService& service = Make();
  service.Initialize();
  // Drops the lines from the start, so what is found next comes from the event alone.
  log.lines.clear();
  service.NewDesignEvent("loud");
  EXPECT_TRUE(log.Contains("design event: loud"));
  // Changed after Initialize on purpose: the switch has to be read for each event, not once at the
  // start.
  service.settings().infoLogBuild = false;
  log.lines.clear();
  service.NewDesignEvent("quiet");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(DesktopAnalyticsTest, ImpressionsOfTheAdNetworkAreRecordedOnceSubscribed) {
  test::TraceCapture trace;
  engine::TestMediationNetwork& network =
      engine::TestMediationNetwork::Install(world, {.latency = 0.0, .duration = 0.0});
  DesktopAnalyticsService& service = MakeStarted();
  const engine::MediationImpressionData banner{.adUnit = "banner",
                                               .adNetwork = "TestNetwork",
                                               .instanceName = "Placeholder",
                                               .placement = "DefaultBanner",
                                               .revenue = 0.0005,
                                               .precision = "ESTIMATED"};
  // Invoked by hand before anyone subscribes, so this impression must be missing from the result.
  network.onImpressionDataReady.Invoke(banner);  // not listening yet
  service.SubscribeMediationImpressions();
  service.SubscribeMediationImpressions();  // a second call must not record twice
  network.onImpressionDataReady.Invoke(banner);

  // One from the network itself: a shown rewarded video.
  network.Init("key", {"rewardedvideo"});
  // One frame lets the video load with zero latency; the two frames after the show let it run and
  // report its impression.
  StepFrames(1);
  network.ShowRewardedVideo();
  StepFrames(2);
  // Three impressions were raised by now and two are expected: the early one is lost, and the
  // double subscription adds no copies. The instance name is not part of the recorded line.
  EXPECT_EQ(
      trace.Events("analytics"),
      (std::vector<std::string>{
          R"({"ev":"analytics","type":"impression","ad":"banner","ad_network":"TestNetwork","placement":"DefaultBanner","revenue":0.0005,"precision":"ESTIMATED"})",
          R"({"ev":"analytics","type":"impression","ad":"rewarded_video","ad_network":"TestNetwork","placement":"DefaultRewardedVideo","revenue":0.02,"precision":"ESTIMATED"})",
      }));
}

TEST_F(DesktopAnalyticsTest, InitializeUsesTheRunningPlatformElseAndroidAndNeverLogsKeys) {
  DesktopAnalyticsService& service = Make();
  // AddPlatform returns an index into the platform list. Adding the same platform again returns
  // the existing index and makes no second entry.
  const int ios = service.settings().AddPlatform(engine::RuntimePlatform::IPhonePlayer);
  const int android = service.settings().AddPlatform(engine::RuntimePlatform::Android);
  EXPECT_EQ(service.settings().AddPlatform(engine::RuntimePlatform::IPhonePlayer), ios);
  auto& entries = service.settings().platforms;
  entries[static_cast<size_t>(ios)].gameKey = "IOS-GAME-KEY";
  entries[static_cast<size_t>(android)].gameKey = "ANDROID-GAME-KEY";
  entries[static_cast<size_t>(android)].build = "0.1.0";
  // The iOS entry was added first, so choosing Android shows that the fallback goes by platform
  // and not by position in the list.
  service.Initialize();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);  // a secret key is missing
  EXPECT_EQ(log.lines[0].message,
            "started with the Android settings (build 0.1.0): game key set, secret key missing");
  // Both keys contain this piece, so a leak of either one would be found.
  EXPECT_FALSE(log.Contains("GAME-KEY"));
}

// Adds nothing to the fixture; it only groups the remote config tests under their own name.
class RemoteConfigTest : public DesktopAnalyticsTest {};

TEST_F(RemoteConfigTest, ValuesArriveTheFirstFrameAfterTheReadyTime) {
  DesktopAnalyticsService& service =
      Make({.remoteValues = {{"lvp_s_offer", "7"}}, .remoteReadySeconds = 0.5});
  // These six frames tell the two ways of counting apart. Counted from the start of the run, the
  // check after 29 more frames would be at 35/60 s, past the 0.5 s limit, and would already find
  // the values ready.
  StepFrames(6);  // counted from Initialize, not from the start of the run
  service.Initialize();
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  // Before the ready time even a known key gives the caller's default, "5", and not the stored
  // "7".
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("lvp_s_offer", "5"), "5");
  StepFrames(29);  // 29/60 s after Initialize
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  StepFrames(1);  // 0.5 s
  EXPECT_TRUE(service.IsRemoteConfigsReady());
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("lvp_s_offer", "5"), "7");
  // Once ready, a key without a value still gives the default.
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("fs_after_lv", "0"), "0");
}

TEST_F(RemoteConfigTest, ReadyAtOnceStillWaitsForTheNextFrame) {
  DesktopAnalyticsService& service = Make({.remoteReadySeconds = 0.0});
  service.Initialize();
  // Even a ready time of zero is not met inside Initialize, so code that runs right after it sees
  // the same not-ready state as with a longer wait.
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  StepFrames(1);
  EXPECT_TRUE(service.IsRemoteConfigsReady());
}

TEST_F(RemoteConfigTest, ANegativeReadyTimeNeverBecomesReady) {
  DesktopAnalyticsService& service =
      Make({.remoteValues = {{"difficulty", "3"}}, .remoteReadySeconds = -1.0});
  service.Initialize();
  // Ten seconds is far past any small delay. A plain comparison with the elapsed time would count
  // -1 as already reached, so negative values need to be treated as their own case.
  AdvanceSeconds(10.0);
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("difficulty", "0"), "0");
}

TEST_F(RemoteConfigTest, NeverReadyWithoutInitialize) {
  DesktopAnalyticsService& service = Make({.remoteReadySeconds = 0.0});
  // Frames alone do not start the wait, even with a ready time of zero.
  StepFrames(5);
  EXPECT_FALSE(service.IsRemoteConfigsReady());
}

TEST_F(RemoteConfigTest, TheFileIsReadAtInitializeTextsAndNumbersAlike) {
  const auto file =
      temp.Write("remote.json", R"({"difficulty":"hard","delay_next":1.5,"lvp_chest":2})");
  // With a file path given, the values in the options are not merged in, so "ignored" yields the
  // default.
  DesktopAnalyticsService& service =
      Make({.remoteConfigPath = file, .remoteValues = {{"ignored", "x"}}, .remoteReadySeconds = 0});
  service.Initialize();
  StepFrames(1);
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("difficulty", "0"), "hard");
  // Numbers come back as text in their JSON form: 1.5 as "1.5" and 2 as "2", with no decimals
  // added.
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("delay_next", "2"), "1.5");
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("lvp_chest", "0"), "2");
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("ignored", "default"), "default");
}

TEST_F(RemoteConfigTest, AMalformedOrMissingFileIsOneErrorAndNoValues) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  };
  const Case cases[] = {
      {"broken JSON", R"({"difficulty":"3")"},
      {"not an object", R"(["difficulty","3"])"},
      {"a value that is no text", R"({"difficulty":"3","fs_conds":[30,30,2]})"},
      {"missing file", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so the service and its ready state start afresh, while the
    // captured log is shared and has to be cleared.
    engine::World caseWorld;
    log.lines.clear();
    const std::filesystem::path file = temp / "remote.json";
    // Removes the file of the case before; otherwise the missing-file case would read the previous
    // text.
    std::filesystem::remove(file);
    if (c.text) temp.Write("remote.json", c.text);
    auto& service = caseWorld.AddSystem<DesktopAnalyticsService>(
        DesktopAnalyticsOptions{.remoteConfigPath = file, .remoteReadySeconds = 0});
    // The entry has both keys and a build, so the start has no missing key to report.
    service.settings().platforms.push_back({.platform = engine::RuntimePlatform::Android,
                                            .gameKey = "k",
                                            .secretKey = "s",
                                            .build = "0.1.0"});
    service.Initialize();
    caseWorld.Frame(test::kFrame);
    size_t errors = 0;
    // The comparison adds 1 for an error line and 0 for any other.
    for (const auto& line : log.lines) errors += line.severity == engine::LogSeverity::Error;
    EXPECT_EQ(errors, 1u);
    // A bad file still ends in the ready state, so a game that waits for it is not held up.
    EXPECT_TRUE(service.IsRemoteConfigsReady());
    // One bad value discards the whole file: in the third case "difficulty" is a proper text, "3",
    // yet the default "0" is returned.
    EXPECT_EQ(service.GetRemoteConfigsValueAsString("difficulty", "0"), "0");
  }
}

TEST_F(RemoteConfigTest, LaunchOptionsSupplyTheDefaults) {
  // With no remote config options on the test's command line, this gives no file and a wait of
  // half a second.
  const DesktopAnalyticsOptions options = DesktopAnalyticsOptions::FromLaunchOptions();
  EXPECT_TRUE(options.remoteConfigPath.empty());
  EXPECT_DOUBLE_EQ(options.remoteReadySeconds, 0.5);
}

}  // namespace
