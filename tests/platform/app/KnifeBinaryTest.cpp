// Black-box tests of the built program: they run `knife` headless as a player's tools would and
// read what it leaves behind (exit code, standard error, the trace).

#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

// True when `text` holds "dddd-dd-dd dd:dd", the shape of the log's wall-clock stamp.
bool HoldsDateAndTime(const std::string& text) {
  const std::string shape = "dddd-dd-dd dd:dd";
  for (size_t i = 0; i + shape.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < shape.size() &&
           (shape[k] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i + k])) != 0
                            : text[i + k] == shape[k]))
      ++k;
    if (k == shape.size()) return true;
  }
  return false;
}

class KnifeBinaryTest : public ::testing::Test {
 protected:
  // Runs the program with `args`; returns its exit code. Standard output and error land in
  // dir/stdout and dir/stderr.
  int Run(const std::vector<std::string>& args) {
    return test::RunKnife(args, dir / "stdout", dir / "stderr");
  }

  std::string Stderr() const { return ReadWholeFile(dir / "stderr"); }

  // Every line of the trace as JSON; fails the test on a line that is not an event.
  std::vector<nlohmann::json> Events(const fs::path& trace) const {
    std::vector<nlohmann::json> events;
    std::istringstream text(ReadWholeFile(trace));
    for (std::string line; std::getline(text, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(event.is_object()) << line;
      if (!event.is_object()) continue;
      EXPECT_TRUE(event.contains("t") && event["t"].is_number()) << line;
      EXPECT_TRUE(event.contains("f") && event["f"].is_number_integer()) << line;
      EXPECT_TRUE(event.contains("ev") && event["ev"].is_string()) << line;
      events.push_back(event);
    }
    return events;
  }

  fs::path WriteScript(const std::string& name, const std::string& text) const {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path;
  }

  std::vector<std::string> Headless(const fs::path& trace, const fs::path& dataDir) const {
    return {"--headless", "--trace", trace.string(), "--data-dir", dataDir.string()};
  }

  test::TempFolder temp;
  const fs::path dir = temp.path();
};

TEST_F(KnifeBinaryTest, HeadlessRunWritesAWellFormedTraceWithItsStartUp) {
  const fs::path trace = dir / "t.jsonl";
  std::vector<std::string> args = Headless(trace, dir);
  args.insert(args.end(), {"--frames", "120", "--seed", "7"});
  ASSERT_EQ(Run(args), 0) << Stderr();

  const std::vector<nlohmann::json> events = Events(trace);
  ASSERT_FALSE(events.empty());
  bool startUp = false;
  int64_t lastFrame = 0;
  for (const nlohmann::json& e : events) {
    EXPECT_GE(e["f"].get<int64_t>(), lastFrame) << e.dump();  // frames only go forward
    lastFrame = e["f"].get<int64_t>();
    if (e["ev"] == "log" && e["tag"] == "App" && e["f"] == 0) {
      const std::string msg = e["msg"];
      if (msg.find("headless") != std::string::npos && msg.find("540x960") != std::string::npos &&
          msg.find("seed 7") != std::string::npos && msg.find(dir.string()) != std::string::npos)
        startUp = true;
    }
  }
  EXPECT_TRUE(startUp) << "no start-up log line with mode, size, seed and data folder";
  EXPECT_EQ(lastFrame, 120);
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
}

TEST_F(KnifeBinaryTest, SameFlagsSeedAndScriptGiveTheSameTraceByteForByte) {
  const fs::path script = WriteScript("play.txt",
                                      "# two taps and a held press\n"
                                      "0.2 tap\n"
                                      "0.5 tap 100 200\n"
                                      "0.75 press 10 20\n"
                                      "1.25 release 30 40\n");
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    // A fresh data folder at the same path: the second run must not see the first one's store.
    const fs::path data = dir / "data";
    fs::remove_all(data);
    const fs::path trace = dir / ("run" + std::to_string(run) + ".jsonl");
    std::vector<std::string> args = Headless(trace, data);
    args.insert(args.end(), {"--frames", "120", "--seed", "42", "--script", script.string(),
                             "--pref", "volume=float:0.5"});
    ASSERT_EQ(Run(args), 0) << Stderr();
    traces[run] = ReadWholeFile(trace);
  }
  EXPECT_EQ(traces[0], traces[1]);
  // Two quick runs can share a wall-clock second, so look for a date outright.
  EXPECT_FALSE(HoldsDateAndTime(traces[0])) << "the trace holds a wall-clock date";

  int taps = 0;
  for (const nlohmann::json& e : Events(dir / "run0.jsonl"))
    if (e["ev"] == "tap") ++taps;
  EXPECT_EQ(taps, 3);  // the run really played the script
}

TEST_F(KnifeBinaryTest, PrefFlagsAreWrittenBeforeTheFirstFrame) {
  const fs::path trace = dir / "t.jsonl";
  std::vector<std::string> args = Headless(trace, dir);
  args.insert(args.end(),
              {"--frames", "3", "--pref", "coins=int:250", "--pref", "name=string:Ada Lovelace"});
  ASSERT_EQ(Run(args), 0) << Stderr();

  // The game writes its own progress once its scene starts; the flags come before any frame.
  std::vector<nlohmann::json> prefs;
  for (const nlohmann::json& e : Events(trace))
    if (e["ev"] == "pref" && e["f"] == 0) prefs.push_back(e);
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[0]["key"], "coins");
  EXPECT_EQ(prefs[0]["value"], 250);
  EXPECT_EQ(prefs[0]["f"], 0);
  EXPECT_EQ(prefs[1]["key"], "name");
  EXPECT_EQ(prefs[1]["value"], "Ada Lovelace");
  EXPECT_EQ(prefs[1]["f"], 0);
}

TEST_F(KnifeBinaryTest, ScriptQuitAndSecondsEndTheRun) {
  const fs::path quitScript = WriteScript("quit.txt", "0.5 quit\n");
  const fs::path trace = dir / "t.jsonl";
  struct Case {
    std::vector<std::string> extra;
    int64_t lastFrame;
  };
  const std::vector<Case> cases = {
      {{"--frames", "1000", "--script", quitScript.string()}, 30},
      {{"--seconds", "1"}, 60},
      {{"--frames", "0"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = Headless(trace, dir);
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Run(args), 0) << Stderr();
    const std::vector<nlohmann::json> events = Events(trace);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["f"], c.lastFrame) << c.extra[0];
  }
}

// The app's event system and gesture library at work in a real run: the script taps the
// sandbox's button (bottom centre at 540x960) and swipes across the empty floor.
TEST_F(KnifeBinaryTest, SandboxRunsHeadlessAndAnswersATapOnItsButtonAndASwipe) {
  const fs::path script = WriteScript("sandbox.txt",
                                      "0.5 tap 270 115\n"
                                      "1.0 press 100 600\n"
                                      "1.1 release 400 600\n");
  const fs::path trace = dir / "t.jsonl";
  std::vector<std::string> args = Headless(trace, dir);
  args.insert(args.end(), {"--sandbox", "--frames", "90", "--script", script.string()});
  ASSERT_EQ(Run(args), 0) << Stderr();

  std::vector<std::string> sandbox;
  for (const nlohmann::json& e : Events(trace))
    if (e["ev"] == "log" && e["tag"] == "Sandbox") sandbox.push_back(e["msg"]);
  const std::vector<std::string> expected = {
      "box 1 dropped", "box 2 dropped", "box 3 dropped",         "box 4 dropped",
      "box 5 dropped", "box 6 dropped", "a swipe pushed 6 boxes"};
  EXPECT_EQ(sandbox, expected);
}

// The frame whose clock reaches --screenshot-at is the one shot, also when the run ends on it
// and when a script's shot falls in the same frame. A loaded machine's long windowed frames
// land them together like this.
TEST_F(KnifeBinaryTest, ScreenshotsDueInTheLastFrameAreAllTaken) {
  const fs::path script = WriteScript("shot.txt", "1.0 screenshot scripted.png\n");
  const fs::path trace = dir / "t.jsonl";
  std::vector<std::string> args = Headless(trace, dir);
  args.insert(args.end(), {"--sandbox", "--screenshot-at", "1.0", "flag.png", "--script",
                           script.string(), "--seconds", "1.0"});
  ASSERT_EQ(Run(args), 0) << Stderr();

  std::vector<std::pair<std::string, int64_t>> shots;
  for (const nlohmann::json& e : Events(trace))
    if (e["ev"] == "log" && e["tag"] == "Render") shots.emplace_back(e["msg"], e["f"]);
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"no screenshot in a headless run (no pixels are drawn): scripted.png not written", 60},
      {"no screenshot in a headless run (no pixels are drawn): flag.png not written", 60}};
  EXPECT_EQ(shots, expected) << Stderr();
}

TEST_F(KnifeBinaryTest, BadFlagExitsWithCodeTwoAndOneLine) {
  EXPECT_EQ(Run({"--headless", "--frames", "lots"}), 2);
  const std::string err = Stderr();
  EXPECT_NE(err.find("\"lots\""), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // exactly one line
}

TEST_F(KnifeBinaryTest, BadScriptLineStopsBeforeTheFirstFrame) {
  const fs::path script = WriteScript("bad.txt", "0.1 tap\n# fine\n0.2 hop\n");
  const fs::path trace = dir / "t.jsonl";
  std::vector<std::string> args = Headless(trace, dir);
  args.insert(args.end(), {"--frames", "10", "--script", script.string()});
  EXPECT_EQ(Run(args), 2);
  const std::string err = Stderr();
  EXPECT_NE(err.find(script.string() + ":3: "), std::string::npos) << err;
  EXPECT_NE(err.find("hop"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(trace));  // nothing ran
}

}  // namespace
