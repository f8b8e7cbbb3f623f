// `knife --autoplay N` as a player's tool runs it, headless: it plays N levels from the stored
// level through every screen between them (the win screen, the interstitials) and exits by
// itself, with exit code 0 when each level was won and 1 when one was not.

#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AutoplayerTest : public ::testing::Test {
 protected:
  // Runs `knife --headless --autoplay N` with a frame limit far beyond what N levels take, so
  // a run that never ends shows as one that hit the limit.
  int Autoplay(int levels, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless",
                                     "--autoplay",
                                     std::to_string(levels),
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--trace",
                                     (dir / "trace.jsonl").string(),
                                     "--frames",
                                     "100000"};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::RunKnife(args, dir / "stdout", dir / "stderr");
  }

  std::vector<std::string> LevelLines() const {
    std::vector<std::string> lines;
    std::istringstream out(test::ReadWholeFile(dir / "stdout"));
    for (std::string line; std::getline(out, line);)
      if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
  }

  // The last value the run stored under `key`, from the trace's pref events.
  nlohmann::json LastPref(const std::string& key) const {
    nlohmann::json value;
    std::istringstream trace(test::ReadWholeFile(dir / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object() && event.value("ev", "") == "pref" && event.value("key", "") == key)
        value = event["value"];
    }
    return value;
  }

  test::TempFolder temp;
  const fs::path dir = temp.path();
};

TEST_F(AutoplayerTest, PlaysThreeLevelsThroughTheirScreensAndExits) {
  ASSERT_EQ(Autoplay(3), 0) << test::ReadWholeFile(dir / "stderr");
  const std::vector<std::string> lines = LevelLines();
  ASSERT_EQ(lines.size(), 3u) << test::ReadWholeFile(dir / "stdout");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].rfind(
                  "level " + std::to_string(i) + " (template " + std::to_string(i) + "): won", 0),
              0u)
        << lines[i];
  }
  const std::string err = test::ReadWholeFile(dir / "stderr");
  EXPECT_NE(err.find("the game quit"), std::string::npos) << "it ended by itself\n" << err;
  // The third level's next button was pressed too: its score is banked, the store moved on.
  EXPECT_EQ(LastPref("GAME_LEVEL"), 3);
}

TEST_F(AutoplayerTest, GoesOnPastInterstitialsAfterTheFirstLevels) {
  // Four levels from stored level 4 on take long enough for the pacing to let interstitials in.
  ASSERT_EQ(Autoplay(4, {"--pref", "GAME_LEVEL=int:4"}), 0) << test::ReadWholeFile(dir / "stderr");
  EXPECT_EQ(LevelLines().size(), 4u) << test::ReadWholeFile(dir / "stdout");
  const std::string trace = test::ReadWholeFile(dir / "trace.jsonl");
  EXPECT_NE(trace.find(R"("kind":"interstitial","report":"closed")"), std::string::npos)
      << "an interstitial was shown and closed on the way";
  EXPECT_EQ(LastPref("GAME_LEVEL"), 8);
}

TEST_F(AutoplayerTest, ALevelItCannotWinIsSkippedAndTheExitCodeSaysSo) {
  // A copy of the assets whose level 1 solution taps once and leaves the knife short of the goal.
  const fs::path assets = dir / "assets";
  fs::copy(KNIFE_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  std::ofstream(assets / "Levels" / "solutions" / "1.txt") << "# move 0.5\n2.533 tap\n";
  EXPECT_EQ(Autoplay(2, {"--assets", assets.string()}), 1);
  const std::vector<std::string> lines = LevelLines();
  ASSERT_EQ(lines.size(), 2u) << test::ReadWholeFile(dir / "stdout");
  EXPECT_NE(lines[0].find("won"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("skipped"), std::string::npos) << lines[1];
  EXPECT_EQ(LastPref("GAME_LEVEL"), 2) << "the skipped level is passed over";
}

}  // namespace
