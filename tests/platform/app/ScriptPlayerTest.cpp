#include "support/EngineTest.h"

#include "platform/app/ScriptPlayer.h"
#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Input;

class ScriptPlayerTest : public test::EngineTest {
 protected:
  // Frames are recorded from 1: entry i describes frame i + 1 (D, U, H or .).
  std::string Play(const std::string& script, int frames) {
    const engine::InputScript parsed = engine::ParseInputScript(script, "test.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    player = &world.AddSystem<engine::ScriptPlayer>(world, parsed.commands);
    world.AddSystem<engine::Pointer>();
    std::string seen;
    for (int i = 0; i < frames && !player->quitRequested(); ++i) {
      StepFrames(1);
      seen += Input::GetMouseButtonDown(0) ? 'D'
              : Input::GetMouseButtonUp(0) ? 'U'
              : Input::GetMouseButton(0)   ? 'H'
                                           : '.';
      positions.push_back(Input::mousePosition());
    }
    return seen;
  }

  engine::ScriptPlayer* player = nullptr;
  std::vector<glm::vec3> positions;
};

TEST_F(ScriptPlayerTest, TapPressesInTheFirstFrameAtOrAfterItsTimeAndReleasesInTheNext) {
  // Frame 30 is the first whose unscaled time (30/60 s) reaches 0.5 s.
  const std::string seen = Play("0.5 tap\n", 33);
  EXPECT_EQ(seen, std::string(29, '.') + "DU..");
  EXPECT_EQ(positions[29], glm::vec3(270, 480, 0));  // the centre of the 540x960 screen
  EXPECT_TRUE(player->finished());
}

TEST_F(ScriptPlayerTest, TimeBetweenFramesRunsInTheNextFrame) {
  // 0.51 s falls between frame 30 (0.5 s) and frame 31 (0.5167 s).
  EXPECT_EQ(Play("0.51 tap 10 20\n", 32), std::string(30, '.') + "DU");
  EXPECT_EQ(positions[30], glm::vec3(10, 20, 0));
}

TEST_F(ScriptPlayerTest, CommandsDueTogetherRunInSuccessiveFrames) {
  EXPECT_EQ(Play("0 tap\n0 tap\n0 press 5 6\n0 release 7 8\n", 6), "DUDUDU");
  EXPECT_EQ(positions[4], glm::vec3(5, 6, 0));
  EXPECT_EQ(positions[5], glm::vec3(7, 8, 0));
}

TEST_F(ScriptPlayerTest, PressHoldsUntilRelease) {
  EXPECT_EQ(Play("0 press 1 2\n0.05 release 3 4\n", 5), "DHU..");
}

TEST_F(ScriptPlayerTest, QuitEndsTheRunButLetsATapDueWithItRelease) {
  const std::string seen = Play("0 tap\n0 quit\n", 10);
  EXPECT_EQ(seen, "DU");
  EXPECT_TRUE(player->quitRequested());
}

TEST_F(ScriptPlayerTest, QuitAtItsTime) {
  EXPECT_EQ(Play("0.1 quit\n", 100).size(), 6u);  // frame 6 reaches 0.1 s
}

TEST_F(ScriptPlayerTest, TimeIsUnscaled) {
  engine::Time::SetTimeScale(0.0f);  // a paused game still gets its taps
  EXPECT_EQ(Play("0.5 tap\n", 31), std::string(29, '.') + "DU");
}

TEST_F(ScriptPlayerTest, EveryScriptedReleaseIsTracedInTheFrameItShows) {
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / "script_player_trace.jsonl";
  ASSERT_TRUE(engine::trace::Open(path.string()));
  Play("0 tap\n0.1 press 1.5 2\n0.2 release 100.1 3\n", 20);
  engine::trace::Close();

  std::ifstream file(path);
  std::vector<nlohmann::json> taps;
  for (std::string line; std::getline(file, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["ev"] == "tap") taps.push_back(event);
  }
  std::filesystem::remove(path);
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["f"], 2);  // the tap pressed in frame 1 releases in frame 2
  EXPECT_EQ(taps[0]["x"], 270.0);
  EXPECT_EQ(taps[0]["y"], 480.0);
  EXPECT_EQ(taps[1]["f"], 12);  // 0.2 s is frame 12
  EXPECT_EQ(taps[1]["x"], 100.1);
  EXPECT_EQ(taps[1]["y"], 3.0);
}

}  // namespace
