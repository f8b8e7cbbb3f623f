/*
 * Checks the desktop attribution service frame by frame: what it holds back while starting, what
 * it sends once started and what it drops. The fixture registers the service in the test's world
 * and captures the log, and each test then calls the service and steps frames. Initialize only
 * begins the start, which the next frame completes, so calls made in between must wait. Sent
 * events are read back from the trace or from the event log in the data folder.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/AttributionService.h"
#include "platform/sdk/EventLog.h"

#include <gtest/gtest.h>

namespace {

using engine::AttributionService;
using engine::DesktopAttributionService;

// 26 capitals and 6 digits make 32 characters; the shape test below varies length and case around
// this.
constexpr const char* kGoodKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

class DesktopAttributionTest : public test::EngineTest {
 protected:
  test::LogCapture log;
  DesktopAttributionService& service = world.AddSystem<DesktopAttributionService>();
};

TEST_F(DesktopAttributionTest, GetInstanceFindsTheRegisteredServiceOrAddsTheDesktopOne) {
  EXPECT_EQ(&AttributionService::GetInstance(kGoodKey), &service);
  // A new world becomes the current one and has no attribution service yet, so GetInstance adds
  // one here and returns the same one on the next call.
  engine::World other;
  AttributionService& added = AttributionService::GetInstance(kGoodKey);
  EXPECT_NE(dynamic_cast<DesktopAttributionService*>(&added), nullptr);
  EXPECT_EQ(&AttributionService::GetInstance(kGoodKey), &added);
}

TEST_F(DesktopAttributionTest, InitializationCompletesNextFrameAndSendsHeldEventsInOrder) {
  test::TraceCapture trace;
  service.Initialize(kGoodKey);
  service.Connect();
  service.OptIn();
  service.SendEvent("first");
  service.SendEvent("second");
  EXPECT_EQ(service.state(), DesktopAttributionService::State::Starting);
  StepFrames(1);
  EXPECT_EQ(service.state(), DesktopAttributionService::State::Started);
  service.SendEvent("third");
  // The whole lines are needed here, because the time and frame stamps are part of what is
  // checked.
  const std::vector<std::string> lines = trace.Lines();
  std::vector<std::string> events;
  for (const std::string& line : lines)
    if (line.find("\"ev\":\"attribution\"") != std::string::npos) events.push_back(line);
  // The first two events were handed over in frame 0 but carry frame 1, the frame that sent them;
  // 1/60 s is written as 0.017.
  const std::vector<std::string> expected = {
      R"({"t":0.017,"f":1,"ev":"attribution","event":"first"})",
      R"({"t":0.017,"f":1,"ev":"attribution","event":"second"})",
      R"({"t":0.017,"f":1,"ev":"attribution","event":"third"})",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(service.connectCount(), 1);
  EXPECT_EQ(service.optedIn(), true);
}

TEST_F(DesktopAttributionTest, EventsGoToTheDataFoldersLog) {
  test::TempFolder temp;
  world.app().dataPath = temp.path().string();
  service.Initialize(kGoodKey);
  StepFrames(1);
  service.SendEvent("2_games_played");
  const std::vector<std::string> lines = test::ReadLines(temp / engine::EventLog::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("ev":"attribution","event":"2_games_played")"), std::string::npos);
}

TEST_F(DesktopAttributionTest, NothingIsSentAfterAnOptOut) {
  test::TraceCapture trace;
  service.Initialize(kGoodKey);
  service.OptOut();
  service.SendEvent("held");
  StepFrames(1);
  service.SendEvent("later");
  EXPECT_TRUE(trace.Events("attribution").empty());
  EXPECT_EQ(service.optedIn(), false);
  // Two events are dropped, one held and one later, yet the opt-out is noted once.
  size_t notes = 0;
  for (const auto& line : log.lines) notes += line.message.find("opted out") != std::string::npos;
  EXPECT_EQ(notes, 1u);
}

TEST_F(DesktopAttributionTest, CallsBeforeInitializeAreDroppedWithAWarning) {
  test::TraceCapture trace;
  service.SendEvent("too early");
  service.Connect();
  StepFrames(2);
  EXPECT_TRUE(trace.Events("attribution").empty());
  EXPECT_EQ(service.connectCount(), 0);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(log.lines[1].severity, engine::LogSeverity::Warning);
}

TEST_F(DesktopAttributionTest, AKeyOfTheWrongShapeIsOneWarningWithoutTheKey) {
  struct Case {
    std::string key;
    bool warned;
  };
  const Case cases[] = {
      {kGoodKey, false},
      {"", true},
      {"abcdefghijklmnopqrstuvwxyz012345", true},   // lower case
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", true},    // 31
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", true},  // 33
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh world per case, since a service that has been initialized ignores a second
    // Initialize.
    engine::World caseWorld;
    log.lines.clear();
    auto& fresh = caseWorld.AddSystem<DesktopAttributionService>();
    fresh.Initialize(c.key);
    fresh.Initialize(c.key);  // ignored, with its own warning, and no second key warning
    EXPECT_EQ(AttributionService::IsWellFormedApiKey(c.key), !c.warned);
    // A bad key gives its own warning and then the one for the repeated call; a good key gives
    // only the latter.
    ASSERT_EQ(log.lines.size(), c.warned ? 2u : 1u);
    if (c.warned) {
      EXPECT_NE(log.lines[0].message.find("API key"), std::string::npos);
    }
    // An empty text is found in any message, so the search means something only for the other
    // keys.
    if (!c.key.empty()) {
      EXPECT_FALSE(log.Contains(c.key));
    }
    caseWorld.Frame(test::kFrame);
    EXPECT_EQ(fresh.state(), DesktopAttributionService::State::Started);  // runs anyway
  }
}

}  // namespace
