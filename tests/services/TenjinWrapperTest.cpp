/*
 * Follows attribution events through TenjinWrapper, first into a recording service and then into
 * the desktop one, whose output is read from the trace. Events tracked before the start wait in a
 * queue; InitWithConsent initializes the service, connects, passes the consent on and then sends
 * the queue in its original order. The wrapper's state is static, so both fixtures reset it on
 * construction and destruction.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/AttributionService.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"

#include <gtest/gtest.h>

namespace {

using Qivo::TenjinWrapper;
using Strings = std::vector<std::string>;

class TenjinWrapperTest : public test::EngineTest {
 protected:
  TenjinWrapperTest() {
    TenjinWrapper::ResetForTesting();
    // DEBUG lets through the wrapper's lines that the tests compare; the destructor sets ERROR for
    // the tests that follow.
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::DEBUG);
  }
  ~TenjinWrapperTest() override {
    TenjinWrapper::ResetForTesting();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::ERROR);
  }

  // The wrapper's own lines, in order.
  Strings WrapperLines() const {
    Strings found;
    for (const auto& line : log.lines)
      if (line.tag == "TenjinWrapper") found.push_back(line.message);
    return found;
  }

  test::ScopedEnv key{"KNIFE_TENJIN_API_KEY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
  test::LogCapture log;
  // world is inherited, so it is already built when this initializer adds the service to it.
  test::RecordingAttribution& attribution = world.AddSystem<test::RecordingAttribution>();
};

TEST_F(TenjinWrapperTest, QueuedEventsGoOutAfterTheStartAndTheConsentInOrder) {
  TenjinWrapper::TrackTenjinCustomEvent("first");
  TenjinWrapper::TrackTenjinCustomEvent("second");
  EXPECT_TRUE(attribution.calls.empty());

  TenjinWrapper::InitWithConsent(true);
  EXPECT_TRUE(TenjinWrapper::IsInitialized());
  EXPECT_EQ(attribution.calls,
            (Strings{"initialize with key", "connect", "opt in", "event first", "event second"}));
  // A queued event is logged twice, once when it is tracked and again when it is sent, which makes
  // seven lines for two events.
  EXPECT_EQ(WrapperLines(), (Strings{"Track custom event: first", "Track custom event: second",
                                     "Initializing TenjinWrapper", "Connect", "Set Consent: True",
                                     "Track custom event: first", "Track custom event: second"}));

  // Sent once: the queue is empty afterwards.
  attribution.calls.clear();
  TenjinWrapper::TrackTenjinCustomEvent("third");
  EXPECT_EQ(attribution.calls, Strings{"event third"});
}

TEST_F(TenjinWrapperTest, WithoutConsentThePlayerIsOptedOut) {
  TenjinWrapper::InitWithConsent(false);
  EXPECT_EQ(attribution.calls, (Strings{"initialize with key", "connect", "opt out"}));
  EXPECT_EQ(WrapperLines(),
            (Strings{"Initializing TenjinWrapper", "Connect", "Set Consent: False"}));
}

TEST_F(TenjinWrapperTest, ConsentAndConnectDoNothingBeforeTheStart) {
  // Unlike events, a consent or a connect that comes too early is dropped and not queued: it
  // leaves no call and no log line.
  TenjinWrapper::SetConsent(true);
  TenjinWrapper::Connect();
  EXPECT_TRUE(attribution.calls.empty());
  EXPECT_TRUE(WrapperLines().empty());

  TenjinWrapper::InitWithConsent(true);
  // The start makes its own consent and connect calls; clearing them leaves just those of the two
  // direct calls below.
  attribution.calls.clear();
  log.lines.clear();
  TenjinWrapper::SetConsent(false);
  TenjinWrapper::Connect();
  EXPECT_EQ(attribution.calls, (Strings{"opt out", "connect"}));
  EXPECT_EQ(WrapperLines(), (Strings{"Set Consent: False", "Connect"}));
}

TEST_F(TenjinWrapperTest, InDevelopmentEventsOnlyAccumulate) {
  // Development mode never calls InitWithConsent; resumes still call Connect.
  for (int i = 0; i < 3; ++i) TenjinWrapper::TrackTenjinCustomEvent("e" + std::to_string(i));
  TenjinWrapper::Connect();
  // Passing frames do not send the queue either; it waits for InitWithConsent.
  StepFrames(5);
  EXPECT_TRUE(attribution.calls.empty());
  EXPECT_FALSE(TenjinWrapper::IsInitialized());
}

TEST_F(TenjinWrapperTest, TheApiKeyComesFromTheSecretsAndIsNeverLogged) {
  EXPECT_EQ(TenjinWrapper::TenjinApiKey(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  TenjinWrapper::InitWithConsent(true);
  // Searched after a complete start, so the lines logged while the key is handed to the service
  // are covered too.
  EXPECT_FALSE(log.Contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
  // The key is looked up at each call and not cached: once the variable is gone, the same function
  // returns an empty string.
  test::ScopedEnv none("KNIFE_TENJIN_API_KEY", std::nullopt);
  EXPECT_EQ(TenjinWrapper::TenjinApiKey(), "");
}

// With the desktop stand-in: the service starts a frame later, and the queued events reach the
// trace then, still in order.
class TenjinWrapperDesktopTest : public test::EngineTest {
 protected:
  TenjinWrapperDesktopTest() { TenjinWrapper::ResetForTesting(); }
  ~TenjinWrapperDesktopTest() override { TenjinWrapper::ResetForTesting(); }
  test::LogCapture log;
};

TEST_F(TenjinWrapperDesktopTest, QueuedEventsReachTheTraceTheFrameAfterTheStart) {
  test::TraceCapture trace;
  TenjinWrapper::TrackTenjinCustomEvent("2_games_played");
  TenjinWrapper::TrackTenjinCustomEvent("10_games_played");
  // Two frames pass before the start, so the events should be traced in frame 3.
  StepFrames(2);
  TenjinWrapper::InitWithConsent(true);
  StepFrames(1);
  const Strings expected = {R"({"ev":"attribution","event":"2_games_played"})",
                            R"({"ev":"attribution","event":"10_games_played"})"};
  const Strings lines = trace.Lines();
  Strings events;
  for (const std::string& line : lines)
    if (line.find("\"ev\":\"attribution\"") != std::string::npos) {
      // Frame 3 at 0.05 s fits steps of 1/60 s (3 / 60 = 0.05). The prefix is checked here and
      // then cut off, so that the rest can be compared with the expected text.
      EXPECT_EQ(line.rfind("{\"t\":0.05,\"f\":3,", 0), 0u) << line;
      events.push_back("{" + line.substr(line.find("\"ev\"")));
    }
  EXPECT_EQ(events, expected);
}

}  // namespace
