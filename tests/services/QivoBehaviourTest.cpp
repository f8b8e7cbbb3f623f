/*
 * Steps a simulated engine world frame by frame and checks what the start-up chain logs, starts
 * and raises. The base fixture clears the service statics, captures the log and records the frame
 * of each game-ready event, and the tests read their results from those records. The usual order
 * is UseRemoteConfig, then CreateServices, then stepping, because the chain runs in the first
 * frame after creation. Expected times are frame counts: the starting frame plus the number of
 * waits times 12. A derived fixture keeps the chain from starting, so that InvokeCondition and
 * InvokeAfter can be timed alone.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/app/CommandLine.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AttributionService.h"
#include "services/QivoABTest.h"
#include "services/QivoAnalytics.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"
#include "ui/LoadingPanel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::DevelopmentMode;
using Qivo::QivoBehaviour;
using Qivo::QivoGameConfig;

// Frames of one 0.2 s wait at 60 frames a second.
constexpr int kFramesPerWait = 12;

// Every service static back to a fresh process, before and after each test.
void ResetServiceStatics() {
  // The mode test expects attribution to stay off in DEVELOPMENT, so a flag left set by an earlier
  // RELEASE test would spoil its result.
  Qivo::QivoABTest::IsInitialized = false;
  Qivo::TenjinWrapper::ResetForTesting();
  Qivo::QivoAnalytics::ResetForTesting();
  Qivo::QivoAds::ResetForTesting();
}

// Shared fixture: tests create the service object through it and then look at the log and
// readyFrames.
class QivoBehaviourTest : public test::EngineTest {
 protected:
  void SetUp() override {
    ResetServiceStatics();
    // The event is static and outlives the fixture, while the handler captures this. The token is
    // kept so that TearDown can remove the handler before the fixture is destroyed.
    readyToken_ =
        QivoBehaviour::OnGameReadyToPlay.Subscribe([this] { readyFrames.push_back(frame()); });
  }
  void TearDown() override {
    QivoBehaviour::OnGameReadyToPlay.Unsubscribe(readyToken_);
    ResetServiceStatics();
    // Creating a service object raises the process-wide log level to DEBUG, so the level found
    // before the test is put back here.
    Qivo::QivoLog::SetLogLevel(savedLevel_);
  }

  // The analytics stand-in, its remote configuration ready `readySeconds` after the service
  // starts (negative: never).
  void UseRemoteConfig(double readySeconds) {
    // Tests that let the chain run call this before they step the first frame, since the chain
    // starts the analytics service in that frame.
    world.AddSystem<engine::DesktopAnalyticsService>(engine::DesktopAnalyticsOptions{
        .remoteConfigPath = {}, .remoteValues = {}, .remoteReadySeconds = readySeconds});
  }

  static QivoGameConfig Settings(DevelopmentMode mode) {
    QivoGameConfig config;
    config.DevMode = mode;
    return config;
  }

  // The service object as a scene would place it; its chain runs in the next frame.
  QivoBehaviour* CreateServices(QivoGameConfig config) {
    auto* behaviour = engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>();
    // The settings must be in place before the next frame is stepped. Without them the object
    // falls back to the packaged file, as the missing-settings test shows.
    behaviour->SetConfig(std::move(config));
    return behaviour;
  }

  // The messages logged under `tag`, in order.
  std::vector<std::string> Messages(std::string_view tag) const { return log.Messages(tag); }
  bool Logged(std::string_view tag, std::string_view message) const {
    return log.Logged(tag, message);
  }

  // Being a member, the capture is in place before SetUp and the test body run, so lines written
  // while the object is created are recorded too.
  test::LogCapture log;
  // One entry per raise of the event, holding its frame number, so a single comparison checks both
  // when it was raised and how often.
  std::vector<int64_t> readyFrames;

 private:
  engine::EventToken readyToken_ = 0;
  // Read while the fixture is constructed, which is before a test can change the level.
  Qivo::QivoLogLevel savedLevel_ = Qivo::QivoLog::LogLevel();
};

// The level and the rate start at other values, ERROR and 30, so the change is visible. No frame
// is stepped: both must be set by the time CreateServices returns.
TEST_F(QivoBehaviourTest, CreationRaisesTheLogLevelAndTheFrameRate) {
  Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::ERROR);
  engine::Application::SetTargetFrameRate(30);
  CreateServices(Settings(DevelopmentMode::RELEASE));
  EXPECT_EQ(Qivo::QivoLog::LogLevel(), Qivo::QivoLogLevel::DEBUG);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(QivoBehaviourTest, ServiceObjectSurvivesSceneChanges) {
  QivoBehaviour* behaviour = CreateServices(Settings(DevelopmentMode::RELEASE));
  EXPECT_EQ(behaviour->gameObject().scene(), &world.persistentScene());
  EXPECT_EQ(QivoBehaviour::Instance(), behaviour);
}

// One remote configuration delay with the wait count it must lead to. Ten waits are 10 * 12 = 120
// frames, or 2 s.
struct ChainCase {
  double remoteReadySeconds;
  int waits;  // 0.2 s waits from the remote-values step to the game start
};
// Googletest prints the parameter through this operator when a case fails; without it the output
// would be the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ChainCase& c) {
  return out << "remote ready " << c.remoteReadySeconds << " s, " << c.waits << " waits";
}

class QivoBehaviourChainTest : public QivoBehaviourTest,
                               public ::testing::WithParamInterface<ChainCase> {};

// Ready at once: the 2 s minimum (10 waits). Never: the 5 s maximum, reached only at the 26th
// wait. Ready at 3 s: the first check after it (the check at 3.0 s runs just before the remote
// values routine sees the configuration, so it is the 16th).
TEST_P(QivoBehaviourChainTest, GameStartsAfterTheRemoteValuesWait) {
  // The chain's own frame is the zero point. The test walks to the frame before the expected one,
  // checks that nothing was raised, and then takes the last step.
  const ChainCase& c = GetParam();
  UseRemoteConfig(c.remoteReadySeconds);
  CreateServices(Settings(DevelopmentMode::RELEASE));

  StepFrames(1);  // Start: the whole chain up to the remote-values step runs in this frame
  const int64_t stepFrame = frame();
  EXPECT_TRUE(Logged("QivoABTest", "Initializing A/B test default values"));
  // Compares the whole list, so an extra, missing or reordered line fails. The line "Facebook
  // Initialized" is absent because it comes one frame later, which the next step checks.
  EXPECT_EQ(Messages("QivoBehaviour"),
            (std::vector<std::string>{"Initializing GDPR", "Set consent: True",
                                      "Initializing QivoAnalytics", "Initializing GameAnalytics",
                                      "Initializing Facebook"}));
  // The cover must already be fully opaque in the first frame, so the player does not see the game
  // before it is ready.
  EXPECT_TRUE(Qivo::LoadingPanel::Instance()->IsShown());
  EXPECT_FLOAT_EQ(Qivo::LoadingPanel::Instance()->alpha(), 1.0f);

  StepFrames(1);
  EXPECT_TRUE(Logged("QivoBehaviour", "Facebook Initialized"));

  // For the row with 10 waits this is stepFrame + 120, and the loop below stops at stepFrame +
  // 119.
  const int64_t expected = stepFrame + int64_t{c.waits} * kFramesPerWait;
  while (frame() < expected - 1) StepFrames(1);
  // The text after the check is evaluated only when the check fails, that is when the list has an
  // entry, so front() is not called on an empty vector.
  EXPECT_TRUE(readyFrames.empty()) << "ready early, at frame " << readyFrames.front();
  EXPECT_TRUE(Qivo::LoadingPanel::Instance()->IsShown());

  StepFrames(1);
  // The event and the removal of the cover belong to the same frame.
  EXPECT_EQ(readyFrames, std::vector<int64_t>{expected});
  EXPECT_FALSE(Qivo::LoadingPanel::Instance()->IsShown());

  // Six more seconds are longer than the longest wait of 26 * 12 = 312 frames, or 5.2 s, so a
  // second raise would show up here.
  AdvanceSeconds(6.0);
  EXPECT_EQ(readyFrames.size(), 1u) << "raised once";
}

// Counted from the remote-values step, the rows expect the game start after 120, 312 and 192
// frames.
INSTANTIATE_TEST_SUITE_P(RemoteValues, QivoBehaviourChainTest,
                         ::testing::Values(ChainCase{0.0, 10}, ChainCase{-1.0, 26},
                                           ChainCase{3.0, 16}));

// A settings mode and whether attribution must be running after start-up in that mode.
struct ModeCase {
  DevelopmentMode mode;
  bool attribution;
};
std::ostream& operator<<(std::ostream& out, const ModeCase& c) {
  return out << Qivo::ToString(c.mode);
}

class QivoBehaviourModeTest : public QivoBehaviourTest,
                              public ::testing::WithParamInterface<ModeCase> {};

TEST_P(QivoBehaviourModeTest, AttributionStartsOnlyInRelease) {
  UseRemoteConfig(0.0);
  CreateServices(Settings(GetParam().mode));
  // Ready comes 120 frames after the first one, and 2.5 s is 150 frames, so start-up is over when
  // the checks run.
  AdvanceSeconds(2.5);

  EXPECT_EQ(Qivo::TenjinWrapper::IsInitialized(), GetParam().attribution);
  // Everything else starts in both modes.
  EXPECT_TRUE(engine::AnalyticsService::Get().IsInitialized());
  EXPECT_NE(Qivo::QivoAds::InterstitialPlacement(), nullptr);
  EXPECT_TRUE(Qivo::QivoABTest::IsInitialized);
  EXPECT_EQ(readyFrames.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, QivoBehaviourModeTest,
                         ::testing::Values(ModeCase{DevelopmentMode::DEVELOPMENT, false},
                                           ModeCase{DevelopmentMode::RELEASE, true}));

// Besides the two missing announcements, the loop requires that the chain logs nothing above Info
// under its own tag.
TEST_F(QivoBehaviourTest, SwitchesOffInitialiseNeitherRatingPromptNorCrossPromotion) {
  UseRemoteConfig(0.0);
  CreateServices(Settings(DevelopmentMode::RELEASE));
  // 2.1 s is 126 frames. The chain runs in the 1st and the game start follows 120 frames later, in
  // the 121st.
  AdvanceSeconds(2.1);
  EXPECT_FALSE(Logged("QivoBehaviour", "Initializing App Rater..."));
  EXPECT_FALSE(Logged("QivoBehaviour", "Initializing Cross Promotion..."));
  for (const auto& line : log.lines)
    EXPECT_FALSE(line.tag == "QivoBehaviour" && line.severity != engine::LogSeverity::Info)
        << line.line;
  EXPECT_EQ(readyFrames.size(), 1u);
}

// Each switch adds two lines, its announcement and a notice, and both pairs come before the
// consent step. That is why "Initializing GDPR" is expected at index 4.
TEST_F(QivoBehaviourTest, SwitchesOnSayTheSubsystemsAreMissingAndTheChainGoesOn) {
  UseRemoteConfig(0.0);
  QivoGameConfig config = Settings(DevelopmentMode::RELEASE);
  config.EnableAppRater = true;
  config.EnableCrossPromo = true;
  CreateServices(config);
  StepFrames(1);
  const std::vector<std::string> messages = Messages("QivoBehaviour");
  // The indexing below needs five entries. It is a lower bound because the chain goes on logging
  // in the same frame.
  ASSERT_GE(messages.size(), 5u);
  EXPECT_EQ(messages[0], "Initializing App Rater...");
  EXPECT_NE(messages[1].find("not part of this build"), std::string::npos) << messages[1];
  EXPECT_EQ(messages[2], "Initializing Cross Promotion...");
  EXPECT_NE(messages[3].find("not part of this build"), std::string::npos) << messages[3];
  EXPECT_EQ(messages[4], "Initializing GDPR");
  AdvanceSeconds(2.1);
  EXPECT_EQ(readyFrames.size(), 1u);
}

// With an empty folder as resource root and no SetConfig call, the packaged settings cannot be
// found. Start-up must then stop before analytics begins and leave the cover up.
TEST_F(QivoBehaviourTest, MissingSettingsStopStartUpBehindTheCoverWithOneErrorLine) {
  const std::filesystem::path previousRoot = engine::Resources::Root();
  test::TempFolder empty;
  engine::Resources::SetRoot(empty.path());
  UseRemoteConfig(0.0);
  engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>();  // no SetConfig
  // Longer than the 5.2 s maximum wait, so an empty readyFrames means that the game start does not
  // come, not that it is late.
  AdvanceSeconds(6.0);
  engine::Resources::SetRoot(previousRoot);

  int errors = 0;
  for (const auto& line : log.lines) {
    if (line.severity != engine::LogSeverity::Error) continue;
    ++errors;
    // The message must hold the full path of the file that was looked for, not just its name.
    EXPECT_NE(line.message.find((empty / "QivoSettings.json").string()), std::string::npos)
        << line.line;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(readyFrames.empty());
  EXPECT_TRUE(Qivo::LoadingPanel::Instance()->IsShown());
  EXPECT_FALSE(engine::AnalyticsService::Get().IsInitialized());
  EXPECT_FALSE(QivoBehaviour::Instance()->HasUsableConfig());
}

// The object is disabled before a frame runs, so its chain does not start and the log stays free
// of start-up lines. An empty log at the end therefore shows that reading the settings raised no
// complaint.
TEST_F(QivoBehaviourTest, SettingsAreLoadedOnceFromThePackagedResource) {
  const std::filesystem::path previousRoot = engine::Resources::Root();
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  auto* behaviour = engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>();
  behaviour->SetEnabled(false);
  const QivoGameConfig& config = QivoBehaviour::Config();
  EXPECT_EQ(config.DevMode, DevelopmentMode::RELEASE);
  engine::Resources::SetRoot({});  // a second read would now fail
  // Config() returns a reference, so equal addresses show that both calls gave the same stored
  // object.
  EXPECT_EQ(&QivoBehaviour::Config(), &config);
  EXPECT_TRUE(behaviour->HasUsableConfig());
  engine::Resources::SetRoot(previousRoot);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(QivoBehaviourTest, DevModeFlagOverridesThePackagedSettings) {
  // Launch options and resource root are process-wide, so both are saved here and put back before
  // the result is checked.
  const engine::AppOptions previousOptions = engine::LaunchOptions();
  const std::filesystem::path previousRoot = engine::Resources::Root();
  engine::AppOptions options = previousOptions;
  options.devMode = "development";
  // The flag must be set before the object is created and its settings are read, because the
  // override is applied to the loaded settings.
  engine::SetLaunchOptions(options);
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>()->SetEnabled(false);
  // Copies the value, so it does not depend on the options and the root that are restored next.
  const DevelopmentMode mode = QivoBehaviour::Config().DevMode;
  engine::Resources::SetRoot(previousRoot);
  engine::SetLaunchOptions(previousOptions);
  EXPECT_EQ(mode, DevelopmentMode::DEVELOPMENT);  // the shipped file says RELEASE
}

// Both objects exist before the first frame. The first keeps the Instance() role, and the consent
// line, which a chain logs once, serves as the count of chains that ran.
TEST_F(QivoBehaviourTest, SecondServiceObjectRunsNoSecondChain) {
  UseRemoteConfig(0.0);
  QivoBehaviour* first = CreateServices(Settings(DevelopmentMode::RELEASE));
  CreateServices(Settings(DevelopmentMode::RELEASE));
  AdvanceSeconds(2.1);
  int gdpr = 0;
  for (const std::string& message : Messages("QivoBehaviour"))
    gdpr += message == "Initializing GDPR";
  EXPECT_EQ(gdpr, 1);
  EXPECT_EQ(readyFrames.size(), 1u);
  EXPECT_EQ(QivoBehaviour::Instance(), first);
}

TEST_F(QivoBehaviourTest, UpdateConsentLogsAndPassesTheValueOn) {
  UseRemoteConfig(0.0);
  QivoBehaviour* behaviour = CreateServices(Settings(DevelopmentMode::RELEASE));
  // RELEASE is needed here, since attribution does not start in DEVELOPMENT.
  StepFrames(2);  // attribution has started
  auto& attribution =
      static_cast<engine::DesktopAttributionService&>(engine::AttributionService::GetInstance(""));
  // Start-up has already passed on consent as true. Checking this first makes the later false a
  // real change.
  ASSERT_EQ(attribution.optedIn(), std::optional<bool>(true));

  behaviour->UpdateConsent(false);
  EXPECT_TRUE(Logged("QivoBehaviour", "Consent has been updated: False"));
  EXPECT_EQ(attribution.optedIn(), std::optional<bool>(false));
  behaviour->UpdateConsent(true);
  EXPECT_TRUE(Logged("QivoBehaviour", "Consent has been updated: True"));
  EXPECT_EQ(attribution.optedIn(), std::optional<bool>(true));
}

TEST_F(QivoBehaviourTest, ResumeReconnectsAttributionAndPauseDoesNot) {
  UseRemoteConfig(0.0);
  CreateServices(Settings(DevelopmentMode::RELEASE));
  StepFrames(2);
  auto& attribution =
      static_cast<engine::DesktopAttributionService&>(engine::AttributionService::GetInstance(""));
  // Start-up may have connected already, so the checks compare with this count instead of a fixed
  // number.
  const int connects = attribution.connectCount();

  world.ApplicationPause(true);
  EXPECT_EQ(attribution.connectCount(), connects);
  world.ApplicationPause(false);
  EXPECT_EQ(attribution.connectCount(), connects + 1);
}

// A service object whose routines run but which starts no chain (its Start never runs).
class QivoBehaviourWaitTest : public QivoBehaviourTest {
 protected:
  void SetUp() override {
    QivoBehaviourTest::SetUp();
    // Disabling has to come before the step below, the frame in which Start would otherwise run
    // the chain.
    CreateServices(Settings(DevelopmentMode::RELEASE))->SetEnabled(false);
    StepFrames(1);
  }
};

// Bounds in seconds, the behaviour of the condition and the expected result in waits. Check 0
// happens before any wait, so check n comes after n waits.
struct ConditionCase {
  float minWaitTime;
  float maxWaitTime;
  int trueFromCheck;  // the condition is true from this check on (0 = the first); -1: never
  int waits;          // waits before the action runs
};
std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
  return out << "min " << c.minWaitTime << ", max " << c.maxWaitTime << ", true from check "
             << c.trueFromCheck;
}

class QivoBehaviourConditionTest : public QivoBehaviourWaitTest,
                                   public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(QivoBehaviourConditionTest, ActionRunsOnceAtTheCountedStep) {
  const ConditionCase& c = GetParam();
  int checks = 0;
  std::vector<int64_t> actions;
  const int64_t start = frame();
  // The counter goes up with each check, so with trueFromCheck 3 the checks 0, 1 and 2 give false
  // and the fourth gives true. With -1 the first operand is already false and the counter stays at
  // 0.
  QivoBehaviour::InvokeCondition(
      [&] { return c.trueFromCheck >= 0 && checks++ >= c.trueFromCheck; },
      [&] { actions.push_back(frame()); }, c.minWaitTime, c.maxWaitTime);
  // The action must have run inside the call itself, before any frame is stepped.
  if (c.waits == 0) {
    EXPECT_EQ(actions, std::vector<int64_t>{start}) << "at once, in the frame of the call";
  }
  AdvanceSeconds(7.0);
  // Seven seconds outlast the longest case of 5.2 s, so one entry also proves that the action is
  // not repeated.
  EXPECT_EQ(actions, std::vector<int64_t>{start + int64_t{c.waits} * kFramesPerWait});
}

// True from check 4 is 0.8 s, still below the 2 s minimum, so the action waits for 10. True from
// check 17 is 3.4 s, between the bounds, so it runs right there. With a maximum of 1 s a condition
// that stays false gives up after 5 waits.
INSTANTIATE_TEST_SUITE_P(
    Steps, QivoBehaviourConditionTest,
    ::testing::Values(ConditionCase{2.0f, 5.0f, 0, 10}, ConditionCase{2.0f, 5.0f, -1, 26},
                      ConditionCase{2.0f, 5.0f, 4, 10}, ConditionCase{2.0f, 5.0f, 17, 17},
                      ConditionCase{0.0f, 1.0f, 0, 0}, ConditionCase{0.0f, 1.0f, -1, 5},
                      ConditionCase{0.0f, 1.0f, 3, 3}));

// One check happens in the call and one after each wait: 2.0 s is 120 frames, or 10 waits, which
// makes 11. The minimum delays the action, not the checks.
TEST_F(QivoBehaviourWaitTest, ConditionIsCheckedAtEveryStepBeforeTheMinimum) {
  int checks = 0;
  QivoBehaviour::InvokeCondition(
      [&] {
        ++checks;
        return false;
      },
      [] {}, 2.0f, 5.0f);
  EXPECT_EQ(checks, 1);
  AdvanceSeconds(2.0);
  EXPECT_EQ(checks, 11);
}

TEST_F(QivoBehaviourWaitTest, InvokeAfterCallsOnceAfterTheDuration) {
  std::vector<int64_t> calls;
  const int64_t start = frame();
  QivoBehaviour::InvokeAfter([&] { calls.push_back(frame()); }, 0.5f);
  // Half a second is 30 frames; running on to 2 s would reveal a repeated call.
  AdvanceSeconds(2.0);
  EXPECT_EQ(calls, std::vector<int64_t>{start + 30});
}

}  // namespace
