// The level loop as a player walks it: the built game run headless with an input script, read
// back from its trace. Each path here once went wrong in a way only a whole run shows: a win
// that outlived its level, a screen left over the next level, taps on the UI that also flipped
// the knife, a rewarded video that never reported back, the start-up order of the ads' lines.

#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level 0's stored solution: its goal is reached at 5.84 s and the win follows 0.6 s later.
constexpr const char* kLevel0Flight = "2.533 tap\n3.383 tap\n4.083 tap\n";
// Level 10 played as its solution until 11.283 s, then one tap too many: the knife flies into
// the saw at 12.78 s.
constexpr const char* kLevel10IntoTheSaw =
    "2.533 tap\n3.533 tap\n4.233 tap\n6.483 tap\n7.483 tap\n8.183 tap\n10.333 tap\n10.883 tap\n"
    "11.283 tap\n11.5 tap\n";
// Where the test network draws its banner: the bottom 50 px of the 540 x 960 screen.
constexpr const char* kBannerTap = "tap 270 25";

class LevelLoopPathsTest : public ::testing::Test {
 protected:
  // Runs the game headless for `seconds` with `script` and `extra` flags; returns the trace.
  std::vector<json> Play(const std::string& script, double seconds,
                         std::vector<std::string> extra = {}) {
    const fs::path scriptPath = dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const fs::path trace = dir / "trace.jsonl";
    fs::remove_all(dir / "data");
    std::vector<std::string> args = {"--headless",   "--seconds",         std::to_string(seconds),
                                     "--script",     scriptPath.string(), "--trace",
                                     trace.string(), "--data-dir",        (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const int code = test::RunKnife(args, dir / "stdout", dir / "stderr");
    EXPECT_EQ(code, 0) << test::ReadWholeFile(dir / "stderr");
    std::vector<json> events;
    std::istringstream text(test::ReadWholeFile(trace));
    for (std::string line; std::getline(text, line);) events.push_back(json::parse(line));
    return events;
  }

  // Events of kind `ev` from `from` seconds on, optionally with `member` == `value`.
  static std::vector<json> Find(const std::vector<json>& events, const std::string& ev,
                                double from = 0.0, const char* member = nullptr,
                                const std::string& value = {}) {
    std::vector<json> found;
    for (const json& e : events) {
      if (e["ev"] != ev || e["t"].get<double>() < from) continue;
      if (member && (!e.contains(member) || e[member] != value)) continue;
      found.push_back(e);
    }
    return found;
  }
  static std::vector<std::string> States(const std::vector<json>& events, double from) {
    std::vector<std::string> states;
    for (const json& e : Find(events, "state", from)) states.push_back(e["state"]);
    return states;
  }
  static int Launches(const std::vector<json>& events, double from) {
    return static_cast<int>(Find(events, "knife", from, "what", "launch").size());
  }
  // The entry of the last `ui` dump for `path`, if that object was active.
  static std::optional<json> Shown(const std::vector<json>& events, const std::string& path) {
    const std::vector<json> dumps = Find(events, "ui");
    if (dumps.empty()) return std::nullopt;
    for (const json& object : dumps.back()["objects"])
      if (object["path"] == path) return object;
    return std::nullopt;
  }
  static bool Logged(const std::vector<json>& events, const std::string& text) {
    for (const json& e : Find(events, "log"))
      if (e["msg"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }

  test::TempFolder temp;
  const fs::path dir = temp.path();
};

// --- A level's pending win dies with the level ------------------------------------------------

struct LeaveCase {
  const char* name;
  std::string leave;  // script lines from 6.0 s on, inside the 0.6 s before the win
  std::vector<std::string> flags;
  std::vector<std::string> statesAfter;
  friend void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }
};

class PendingWinTest : public LevelLoopPathsTest,
                       public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PendingWinTest, LeavingTheLevelBeforeItsWinDropsTheWin) {
  const LeaveCase& c = GetParam();
  const std::vector<json> events = Play(std::string(kLevel0Flight) + c.leave, 9.0, c.flags);
  ASSERT_EQ(Find(events, "knife", 0.0, "what", "goal").size(), 1u) << "the flight reached the goal";
  EXPECT_EQ(States(events, 5.9), c.statesAfter) << "no win on the level that came after";
  EXPECT_TRUE(Find(events, "popup", 5.9, "path", "GameUICanvas/WinScene/popup").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, PendingWinTest,
    ::testing::Values(
        LeaveCase{"Reset",
                  "6.0 click GameUICanvas/GameScene/btnResetLevel\n6.3 tap\n",
                  {},
                  {"READY", "PLAY"}},
        // A short video: it ends after the win would have come, and the skip loads level 1.
        LeaveCase{"Skip",
                  "6.0 click GameUICanvas/GameScene/btnSkip\n7.0 tap\n",
                  {"--ad-network", "duration=0.6"},
                  {"READY", "PLAY"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A level skipped for a video ends there -----------------------------------------------------

TEST_F(LevelLoopPathsTest, SkippingMidFlightLeavesNothingToLoseBehindTheVideo) {
  const std::string script = std::string(kLevel10IntoTheSaw) +
                             "12.0 click GameUICanvas/GameScene/btnSkip\n"
                             "16.0 ui\n";
  const std::vector<json> events = Play(script, 16.2, {"--pref", "GAME_LEVEL=int:10"});
  ASSERT_EQ(Find(events, "ad", 11.9, "call", "show").size(), 1u) << "the skip video played";
  EXPECT_TRUE(Find(events, "knife", 12.0, "what", "die").empty()) << "held while it played";
  EXPECT_EQ(States(events, 12.0), std::vector<std::string>{"READY"});
  const std::vector<json> levels = Find(events, "level", 12.0);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["id"], 11);
  EXPECT_FALSE(Shown(events, "GameUICanvas/LoseScene/container"))
      << "no lose overlay over the next level's start screen";
  EXPECT_TRUE(Shown(events, "GameUICanvas/StartScene/container/btnStart"));
}

TEST_F(LevelLoopPathsTest, ASkipVideoClosedEarlyGivesTheFlightBackWhereItWas) {
  const std::string script =
      std::string(kLevel10IntoTheSaw) + "12.0 click GameUICanvas/GameScene/btnSkip\n";
  const std::vector<json> events =
      Play(script, 18.0, {"--pref", "GAME_LEVEL=int:10", "--ad-network", "reward=no"});
  ASSERT_EQ(Find(events, "ad_report", 12.0, "report", "closed").size(), 1u);
  const double closed = Find(events, "ad_report", 12.0, "report", "closed")[0]["t"].get<double>();
  // The same level goes on: the knife meets the saw only after the video, as it was flying.
  EXPECT_TRUE(Find(events, "level", 12.0).empty());
  const std::vector<json> deaths = Find(events, "knife", 12.0, "what", "die");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_GT(deaths[0]["t"].get<double>(), closed);
  EXPECT_EQ(States(events, 12.0), std::vector<std::string>{"LOSE"});
}

// --- Taps on the UI are the UI's ---------------------------------------------------------------

struct UiTapCase {
  const char* name;
  std::string taps;  // from 2.5 s on, in READY
  int launches;      // of the knife, counted from 2.4 s
  std::vector<std::string> states;
  friend void PrintTo(const UiTapCase& c, std::ostream* out) { *out << c.name; }
};

class UiTapTest : public LevelLoopPathsTest, public ::testing::WithParamInterface<UiTapCase> {};

TEST_P(UiTapTest, OnlyTapsOnTheLevelAndTheStartButtonReachTheKnife) {
  const UiTapCase& c = GetParam();
  // No video to watch, so the skip button opens the no-video notice.
  const std::vector<json> events = Play(c.taps, 5.0, {"--ad-network", "fill=0"});
  EXPECT_EQ(Launches(events, 2.4), c.launches);
  EXPECT_EQ(States(events, 2.4), c.states);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, UiTapTest,
    ::testing::Values(
        UiTapCase{"SkipWithNoVideo", "2.5 click GameUICanvas/GameScene/btnSkip\n", 0, {}},
        UiTapCase{"TheNoticesBackdropAndOk",
                  "2.5 click GameUICanvas/GameScene/btnSkip\n"
                  "2.9 click GameUICanvas/NoAdsPanel/container\n"
                  "3.3 click GameUICanvas/NoAdsPanel/container/btnClose\n",
                  0,
                  {}},
        UiTapCase{"TheBanner", std::string("3.5 ") + kBannerTap + "\n", 0, {}},
        UiTapCase{"TheLevelAfterTheUi",
                  std::string("2.5 click GameUICanvas/GameScene/btnSkip\n"
                              "3.3 click GameUICanvas/NoAdsPanel/container/btnClose\n3.5 ") +
                      kBannerTap + "\n4.0 tap\n",
                  1,
                  {"PLAY"}},
        UiTapCase{"TheStartButtonOnce",
                  "2.5 click GameUICanvas/StartScene/container/btnStart\n",
                  1,
                  {"PLAY"}},
        // In PLAY a tap on the level flips the knife; the notice's taps do not.
        UiTapCase{"InPlayTheNoticeDoesNotFlip",
                  "2.5 tap\n2.8 click GameUICanvas/GameScene/btnSkip\n"
                  "3.1 click GameUICanvas/NoAdsPanel/container\n"
                  "3.4 click GameUICanvas/NoAdsPanel/container/btnClose\n3.8 tap\n",
                  2,
                  {"PLAY"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLoopPathsTest, TheBannersTapClicksTheBannerOnly) {
  const std::vector<json> events = Play(std::string("3.5 ") + kBannerTap + "\n", 4.0);
  ASSERT_EQ(Find(events, "ad_report", 3.0, "report", "ready").size(), 1u) << "banner on screen";
  EXPECT_EQ(Find(events, "ad_report", 3.4, "report", "clicked").size(), 1u);
  EXPECT_EQ(Launches(events, 2.4), 0);
}

TEST_F(LevelLoopPathsTest, ASecondTapOnRetryWhileTheOverlayFadesDoesNotStartTheLevel) {
  const std::string script = std::string(kLevel10IntoTheSaw) +
                             "13.5 click GameUICanvas/LoseScene/container/btnRetryLevel\n"
                             "13.7 click GameUICanvas/LoseScene/container/btnRetryLevel\n";
  const std::vector<json> events = Play(script, 14.5, {"--pref", "GAME_LEVEL=int:10"});
  ASSERT_EQ(States(events, 12.0), (std::vector<std::string>{"LOSE", "READY"}));
  EXPECT_EQ(Launches(events, 13.4), 0) << "the level waits for a tap on it";
}

// --- A rewarded video that never reports back --------------------------------------------------

TEST_F(LevelLoopPathsTest, ASilentRewardedVideoGivesTheWinCardBackAfterFiveSeconds) {
  const std::string script = std::string(kLevel0Flight) +
                             "7.0 click GameUICanvas/WinScene/popup/btnWatchRewardVideo\n"
                             "11.9 ui\n"
                             "12.1 ui\n";
  const std::vector<json> events =
      Play(script, 12.3, {"--dev-mode", "release", "--ad-network", "show=silent"});
  ASSERT_EQ(Find(events, "ad", 7.0, "call", "show").size(), 1u);
  std::vector<json> dumps = Find(events, "ui", 11.8);
  ASSERT_EQ(dumps.size(), 2u);
  auto entry = [](const json& dump, const std::string& path) -> std::optional<json> {
    for (const json& object : dump["objects"])
      if (object["path"] == path) return object;
    return std::nullopt;
  };
  const std::string claim = "GameUICanvas/WinScene/popup/btnWatchRewardVideo";
  const std::string next = "GameUICanvas/WinScene/popup/btnNextLevel";
  // Just before the 5 s are up the card still waits for the video.
  EXPECT_EQ(entry(dumps[0], claim).value_or(json{})["interactable"], false);
  EXPECT_FALSE(entry(dumps[0], next));
  // After them the video counts as not watched: both ways on are back.
  EXPECT_EQ(entry(dumps[1], claim).value_or(json{})["interactable"], true);
  ASSERT_TRUE(entry(dumps[1], next));
  EXPECT_EQ((*entry(dumps[1], next))["interactable"], true);
  EXPECT_TRUE(Logged(events, "Rewarded video forced to complete after timeout"));
  EXPECT_TRUE(Find(events, "gem", 7.0).empty()) << "no reward for a video nobody saw";
}

// --- Start-up --------------------------------------------------------------------------------

TEST_F(LevelLoopPathsTest, TheAdsPacingRulesAreSetBeforeTheAdsStart) {
  const std::vector<json> events = Play("", 1.0);
  int rules = -1, ads = -1, index = 0;
  for (const json& e : Find(events, "log")) {
    const std::string msg = e["msg"];
    if (rules < 0 && msg.find("Ads conditions set to: 30/30/3") != std::string::npos) rules = index;
    if (ads < 0 && msg.find("Initializing Ads with") != std::string::npos) ads = index;
    ++index;
  }
  ASSERT_GE(ads, 0);
  ASSERT_GE(rules, 0) << "the manager's own 30/30/3 rules never said so";
  EXPECT_LT(rules, ads);
}

struct ReadyCase {
  const char* remoteReady;
  double readyAfterStep;
  friend void PrintTo(const ReadyCase& c, std::ostream* out) { *out << c.remoteReady; }
};

class ReadyTimeTest : public LevelLoopPathsTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyTimeTest, ReadyComesAsTheTraceDocumentSaysAfterTheRemoteValues) {
  const std::vector<json> events = Play("", 6.0, {"--remote-ready", GetParam().remoteReady});
  const std::vector<json> step =
      Find(events, "log", 0.0, "msg", "Initializing A/B test default values");
  const std::vector<json> ready = Find(events, "ready");
  ASSERT_EQ(step.size(), 1u);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_NEAR(ready[0]["t"].get<double>() - step[0]["t"].get<double>(), GetParam().readyAfterStep,
              0.002);
}

INSTANTIATE_TEST_SUITE_P(RemoteReady, ReadyTimeTest,
                         ::testing::Values(ReadyCase{"0.5", 2.0}, ReadyCase{"1.8", 2.0},
                                           ReadyCase{"1.9", 2.2}, ReadyCase{"2.1", 2.4},
                                           ReadyCase{"3", 3.2}, ReadyCase{"-1", 5.2}));

}  // namespace
