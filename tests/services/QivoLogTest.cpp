/*
 * Checks the log's filter rule, its line format and its development switch. The rule itself is
 * tested as a plain function with its inputs as arguments, over a full table of cases. The other
 * tests write through Log, LogW and LogE and read the result from a LogCapture, after fixing the
 * development setting so that the outcome does not depend on how the tests were built. Level and
 * setting are process-wide, so the fixture restores them.
 */
#include "support/LogCapture.h"

#include "services/QivoLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::LogSeverity;
using Qivo::QivoLog;
using Qivo::QivoLogLevel;
using ::testing::MatchesRegex;

// "yyyy-MM-dd HH:mm:ss" (POSIX extended syntax, as gtest's matcher reads it).
constexpr const char* kDate = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

// Each test may change the process-wide level and development setting; put both back.
class QivoLogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    QivoLog::SetLogLevel(savedLevel_);
    // An empty optional removes the override, and the build's own setting applies again.
    QivoLog::SetDevelopmentBuildForTesting(std::nullopt);
  }

 private:
  // Stored at construction, before the test body can set another level.
  QivoLogLevel savedLevel_ = QivoLog::LogLevel();
};

// Three inputs of the filter and the expected answer.
struct FilterCase {
  QivoLogLevel level;
  LogSeverity severity;
  bool development;
  bool written;
};

// Needs no restoring fixture, because ShouldWrite gets the level and the build kind as arguments.
class QivoLogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QivoLogFilterTest, WritesPerLevelOnlyInDevelopmentBuilds) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(QivoLog::ShouldWrite(c.level, c.severity, c.development), c.written);
}

// Short names that keep the table below readable, one row to a combination.
constexpr auto E = QivoLogLevel::ERROR;
constexpr auto W = QivoLogLevel::WARNING;
constexpr auto D = QivoLogLevel::DEBUG;
constexpr auto kInfo = LogSeverity::Info;
constexpr auto kWarning = LogSeverity::Warning;
constexpr auto kError = LogSeverity::Error;

// All 18 combinations of 3 levels, 3 severities and 2 build kinds. In a development build a line
// passes if it is at least as severe as the level: at WARNING, Info is dropped while Warning and
// Error are written.
INSTANTIATE_TEST_SUITE_P(
    QivoLog, QivoLogFilterTest,
    ::testing::Values(
        // On a device every line is written, whatever the level.
        FilterCase{E, kInfo, false, true}, FilterCase{E, kWarning, false, true},
        FilterCase{E, kError, false, true}, FilterCase{W, kInfo, false, true},
        FilterCase{W, kWarning, false, true}, FilterCase{W, kError, false, true},
        FilterCase{D, kInfo, false, true}, FilterCase{D, kWarning, false, true},
        FilterCase{D, kError, false, true},
        // In development builds the level filters.
        FilterCase{E, kInfo, true, false}, FilterCase{E, kWarning, true, false},
        FilterCase{E, kError, true, true}, FilterCase{W, kInfo, true, false},
        FilterCase{W, kWarning, true, true}, FilterCase{W, kError, true, true},
        FilterCase{D, kInfo, true, true}, FilterCase{D, kWarning, true, true},
        FilterCase{D, kError, true, true}));

TEST_F(QivoLogTest, LineIsDateThenQivoSauceTagAndMessage) {
  // With the development setting off, the level cannot suppress the line, so the test need not set
  // one.
  QivoLog::SetDevelopmentBuildForTesting(false);
  test::LogCapture capture;
  QivoLog::Log("QivoAds", "x");
  ASSERT_EQ(capture.lines.size(), 1u);
  const test::CapturedLine& line = capture.lines[0];
  EXPECT_TRUE(line.line.ends_with("QivoSauce/QivoAds: x")) << line.line;
  // MatchesRegex has to match the whole line, so nothing may stand before the date or after the
  // message.
  EXPECT_THAT(line.line, MatchesRegex(std::string(kDate) + " - QivoSauce/QivoAds: x"));
  // The capture also gets tag and message separately, without the prefix.
  EXPECT_EQ(line.tag, "QivoAds");
  EXPECT_EQ(line.message, "x");
}

TEST_F(QivoLogTest, EachCallWritesAtItsSeverity) {
  QivoLog::SetDevelopmentBuildForTesting(false);
  test::LogCapture capture;
  QivoLog::Log("GAME", "info");
  QivoLog::LogW("GAME", "warning");
  QivoLog::LogE("GAME", "error");
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0].severity, LogSeverity::Info);
  EXPECT_EQ(capture.lines[0].message, "info");
  EXPECT_EQ(capture.lines[1].severity, LogSeverity::Warning);
  EXPECT_EQ(capture.lines[1].message, "warning");
  EXPECT_EQ(capture.lines[2].severity, LogSeverity::Error);
  EXPECT_EQ(capture.lines[2].message, "error");
}

// Empty parts are not replaced or left out: the slash, the colon and the space after it remain.
TEST_F(QivoLogTest, EmptyTagAndMessageAreWrittenAsEmptyText) {
  QivoLog::SetDevelopmentBuildForTesting(false);
  test::LogCapture capture;
  QivoLog::LogE("", "");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_THAT(capture.lines[0].line, MatchesRegex(std::string(kDate) + " - QivoSauce/: "));
}

// Runs a row of the filter table through the real call, with the level and build kind taken from
// the process-wide state.
TEST_F(QivoLogTest, OnADeviceLogWritesEvenAtLevelError) {
  QivoLog::SetDevelopmentBuildForTesting(false);
  QivoLog::SetLogLevel(QivoLogLevel::ERROR);
  test::LogCapture capture;
  QivoLog::Log("GAME", "written");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].message, "written");
}

// The counterpart in a development build. Two captured lines, in call order, show that the Info
// line was dropped before it reached the sink.
TEST_F(QivoLogTest, DevelopmentBuildAtLevelWarningDropsOnlyInformation) {
  QivoLog::SetDevelopmentBuildForTesting(true);
  QivoLog::SetLogLevel(QivoLogLevel::WARNING);
  test::LogCapture capture;
  QivoLog::Log("GAME", "dropped");
  QivoLog::LogW("GAME", "warning");
  QivoLog::LogE("GAME", "error");
  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0].message, "warning");
  EXPECT_EQ(capture.lines[1].message, "error");
}

// Tries both override values, so one of them differs from the build's setting whichever way the
// tests were compiled. The last step then expects that setting back, chosen by the same macro.
TEST_F(QivoLogTest, DevelopmentOverrideFallsBackToTheBuildSetting) {
  QivoLog::SetDevelopmentBuildForTesting(true);
  EXPECT_TRUE(QivoLog::IsDevelopmentBuild());
  QivoLog::SetDevelopmentBuildForTesting(false);
  EXPECT_FALSE(QivoLog::IsDevelopmentBuild());
  QivoLog::SetDevelopmentBuildForTesting(std::nullopt);
#ifdef QIVO_DEVELOPMENT_BUILD
  EXPECT_TRUE(QivoLog::IsDevelopmentBuild());
#else
  EXPECT_FALSE(QivoLog::IsDevelopmentBuild());
#endif
}

}  // namespace
