// The level checker and the level loading it guards, end to end on a tiny assets folder: a
// solvable level gets a stored solution that really wins when replayed, a broken template is
// reported with its file and object and counts as missing for the ten-back rule.

#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "content/LevelCheck.h"
#include "content/LevelSolution.h"
#include "content/RegisterContent.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/render/NullWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <variant>

namespace {

namespace fs = std::filesystem;
using Qivo::GameController;
using Qivo::GameState;

// A start block, one more block a flip ahead with a fruit over the gap, and a x3 goal after it.
constexpr const char* kShortLevel = R"({
  "name": "Short",
  "components": [{"type": "LevelMission", "PlayerStartY": 0.72}],
  "children": [
    {"piece": "Wood", "name": "Start", "transform": {"position": [0, -0.5, 0]}},
    {"piece": "Wood", "name": "Step", "transform": {"position": [1.45, -0.5, 0]}},
    {"piece": "Fruit", "name": "Apple", "transform": {"position": [0.72, 1.5, 0]}},
    {"piece": "Goal", "name": "3", "transform": {"position": [2.9, -0.2, 0]}}
  ]
})";

// The root and its LevelMission match the good level. Only the component type in the child Crate
// is unknown, so the expected error names the object by its path from the root, Broken/Crate.
constexpr const char* kBrokenLevel = R"({
  "name": "Broken",
  "components": [{"type": "LevelMission", "PlayerStartY": 0.72}],
  "children": [{"name": "Crate", "components": [{"type": "NoSuchThing"}]}]
})";

// Each test gets its own fixture, with a fresh temporary folder as the assets root. Members are
// built in declaration order, so folder must stay above assets, which is derived from it.
class LevelCheckTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  fs::path assets = folder.path() / "assets";
  // Read while the fixture is built, before a test body can change the root, so TearDown has the
  // old value to put back.
  fs::path previousRoot = engine::Resources::Root();
  engine::NullWindow window{glm::ivec2(540, 960)};
  engine::AppOptions options;
  engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                         .firstScene = Qivo::kFirstScene,
                         .sourceAssetsDir = {},
                         .checkLevels = {}};

  // Levels starts empty, so the levels under check are exactly those a test writes. Creating it
  // first also creates assets, the parent both copies need.
  void SetUp() override {
    const fs::path shipped = KNIFE_SOURCE_ASSETS;
    fs::create_directories(assets / "Levels");
    fs::copy(shipped / "Pieces", assets / "Pieces", fs::copy_options::recursive);
    fs::copy_file(shipped / "QivoSettings.json", assets / "QivoSettings.json");
    options.headless = true;
  }
  // The resource root outlives the fixture. Without this, later tests in the same process would
  // look for assets in this test's temporary folder.
  void TearDown() override { engine::Resources::SetRoot(previousRoot); }

  void WriteLevel(int n, const char* text) {
    test::WriteBytes(assets / "Levels" / (std::to_string(n) + ".json"), text);
  }

  // Builds one run on a given level. The preference goes into a copy of the options, so it doesn't
  // leak into later runs. Callers check the result for null before using it.
  std::unique_ptr<engine::GameRun> Run(int level, std::vector<engine::ScriptCommand> script) {
    engine::AppOptions runOptions = options;
    runOptions.prefs.push_back({"GAME_LEVEL", level});
    return engine::GameRun::Create(
        runOptions, hooks, window,
        {.dataFolder = {}, .assetsRoot = assets, .script = std::move(script), .headless = true});
  }

  // The returned function captures the fixture by pointer, so it must not outlive the test. It
  // copies options on each call, not here, so a later change to options still reaches the runs it
  // creates.
  engine::HeadlessRunFactory Factory() {
    return [this](std::vector<engine::PrefAssignment> prefs,
                  std::vector<engine::ScriptCommand> script) {
      engine::AppOptions runOptions = options;
      runOptions.prefs.insert(runOptions.prefs.end(), prefs.begin(), prefs.end());
      return engine::GameRun::Create(
          runOptions, hooks, window,
          {.dataFolder = {}, .assetsRoot = assets, .script = std::move(script), .headless = true});
    };
  }
};

TEST_F(LevelCheckTest, FindsAWinningInputThatWinsWhenReplayed) {
  WriteLevel(0, kShortLevel);
  // Neither CheckLevels nor LevelSolution::Load is passed the assets folder, so the root has to be
  // set before both.
  engine::Resources::SetRoot(assets);
  testing::internal::CaptureStdout();
  const int exitCode = Qivo::CheckLevels(options, Factory());
  // The capture is closed before the first assertion, so a failing ASSERT can't return with stdout
  // still redirected.
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(exitCode, 0) << out;
  EXPECT_NE(out.find("level 0: won"), std::string::npos) << out;

  const std::optional<Qivo::LevelSolution> solution = Qivo::LevelSolution::Load(0);
  ASSERT_TRUE(solution);
  ASSERT_FALSE(solution->taps.empty());
  size_t movesTaps = 0;
  for (const auto& move : solution->moves) movesTaps += move.size();
  EXPECT_EQ(movesTaps, solution->taps.size()) << "the moves are the same taps";

  // The replay is a plain input script in a fresh run, as `knife --script` plays it.
  std::vector<engine::ScriptCommand> script;
  // Only the time is filled in. The replay relies on a default ScriptCommand being a tap.
  for (double t : solution->taps) {
    engine::ScriptCommand tap;
    tap.time = t;
    script.push_back(tap);
  }
  auto run = Run(0, std::move(script));
  ASSERT_TRUE(run);
  // The time limit, 0.1 s past the stored win, ends the loop when the replay doesn't win, so a
  // wrong solution fails the expectation below and doesn't hang.
  while (run->world().clock().time() < solution->winTime + 0.1 &&
         GameController::GameState != GameState::WIN)
    run->Frame(engine::GameRun::kHeadlessFrame);
  EXPECT_EQ(GameController::GameState, GameState::WIN);
  EXPECT_EQ(GameController::Instance()->Score(), solution->score);
}

TEST_F(LevelCheckTest, ABrokenTemplateIsReportedWithItsFileAndObjectAndFailsTheCheck) {
  WriteLevel(0, kShortLevel);
  WriteLevel(1, kBrokenLevel);
  engine::Resources::SetRoot(assets);
  testing::internal::CaptureStdout();
  const int exitCode = Qivo::CheckLevels(options, Factory());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(exitCode, 0);
  EXPECT_NE(out.find("level 1: broken"), std::string::npos) << out;
  EXPECT_NE(out.find("Levels/1.json: Broken/Crate"), std::string::npos) << out;
  EXPECT_NE(out.find("level 0: won"), std::string::npos) << "the good level is still checked";
}

TEST_F(LevelCheckTest, EveryNumberUpToTheHighestMustHaveALevelFile) {
  // Level 1 deleted: the check used to pass without a line for it.
  WriteLevel(0, kShortLevel);
  WriteLevel(2, kShortLevel);
  engine::Resources::SetRoot(assets);
  testing::internal::CaptureStdout();
  const int exitCode = Qivo::CheckLevels(options, Factory());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(exitCode, 0) << out;
  // The newline in the expected text pins the end of the line, so extra words after the file name
  // would fail too.
  EXPECT_NE(out.find("level 1: missing: no Levels/1.json\n"), std::string::npos) << out;
  EXPECT_NE(out.find("level 2: won"), std::string::npos) << "the levels after a gap are checked";
}

// The numbers present are 0, 3, 5 and 2147483647, where 3 is a folder. The gaps left are 1 to 2, 4
// alone, and 6 to 2147483646. A gap of one names its file, a longer one gives its range.
TEST_F(LevelCheckTest, AFolderOrAMisnamedFileInPlaceOfALevelIsAnError) {
  WriteLevel(0, kBrokenLevel);
  WriteLevel(5, kBrokenLevel);
  fs::create_directories(assets / "Levels" / "3.json");
  // Both misnamed files hold a good level, so only the name can be at fault. 007 doesn't stand in
  // for level 7, which stays inside the reported gap, and 99999999999 is too large for a 32-bit
  // int.
  test::WriteBytes(assets / "Levels" / "007.json", kShortLevel);
  test::WriteBytes(assets / "Levels" / "99999999999.json", kShortLevel);
  WriteLevel(2147483647, kBrokenLevel);  // the gap before it is one line, not two billion
  engine::Resources::SetRoot(assets);
  testing::internal::CaptureStdout();
  const int exitCode = Qivo::CheckLevels(options, Factory());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(exitCode, 0);
  for (const char* line :
       {"Levels/007.json: not a level the game loads",
        "Levels/99999999999.json: not a level the game loads", "levels 1 to 2: missing\n",
        "level 3: Levels/3.json is not a file\n", "level 4: missing: no Levels/4.json\n",
        "level 5: broken", "levels 6 to 2147483646: missing\n", "level 2147483647: broken"})
    EXPECT_NE(out.find(line), std::string::npos) << "wanted: " << line << "\ngot:\n" << out;
}

// A level whose check crashes is that level's error: the checker neither stops nor hangs, the
// other levels are still checked, and the check fails.
TEST_F(LevelCheckTest, ALevelWhoseCheckCrashesIsAnErrorAndTheOthersAreStillChecked) {
  for (int n = 0; n < 3; ++n) WriteLevel(n, kShortLevel);
  engine::Resources::SetRoot(assets);
  const engine::HeadlessRunFactory factory = Factory();
  const engine::HeadlessRunFactory crashOnLevelOne =
      [&](std::vector<engine::PrefAssignment> prefs, std::vector<engine::ScriptCommand> script) {
        // Abort ends the process that calls the factory, so the test only survives if the checker
        // makes this call in another process. The signal 6 expected below is SIGABRT.
        for (const engine::PrefAssignment& pref : prefs) {
          const int* level = std::get_if<int>(&pref.value);
          if (pref.key == "GAME_LEVEL" && level && *level == 1) std::abort();
        }
        return factory(std::move(prefs), std::move(script));
      };
  // One job checks the levels in turn, three allow one for each level. The outcome and the order
  // of the lines must be the same.
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    options.jobs = jobs;
    // Solutions stored by the first pass would otherwise still be there in the second.
    fs::remove_all(assets / "Levels" / "solutions");
    testing::internal::CaptureStdout();
    const int exitCode = Qivo::CheckLevels(options, crashOnLevelOne);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1) << out;
    const size_t won0 = out.find("level 0: won");
    const size_t crashed = out.find("level 1: error: its check crashed (signal 6");
    const size_t won2 = out.find("level 2: won");
    // The positions are asserted first because npos is the largest size_t: a missing level 2 line
    // would otherwise pass the order check.
    ASSERT_NE(won0, std::string::npos) << out;
    ASSERT_NE(crashed, std::string::npos) << out;
    ASSERT_NE(won2, std::string::npos) << out;
    EXPECT_TRUE(won0 < crashed && crashed < won2) << "in level order:\n" << out;
    EXPECT_FALSE(fs::exists(assets / "Levels" / "solutions" / "1.txt"));
  }
}

// Level 11 is broken, so the template loaded is 11 - 10 = 1. Level 1 is the only good file here.
TEST_F(LevelCheckTest, ABrokenTemplatePlaysAsMissingSoTheLevelTenBackLoads) {
  WriteLevel(1, kShortLevel);
  WriteLevel(11, kBrokenLevel);
  // Capturing starts before the run is created, so messages from start-up onwards are included.
  test::LogCapture log;
  auto run = Run(11, {});
  ASSERT_TRUE(run);
  for (int i = 0; i < 5; ++i) run->Frame(engine::GameRun::kHeadlessFrame);
  auto* levels = engine::FindObjectOfType<Qivo::LevelController>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->loadedTemplate(), 1);
  ASSERT_TRUE(levels->lv);
  EXPECT_TRUE(log.Contains("Levels/11.json")) << "the broken file is named in the log";
}

// Moves hold waits, taps hold times. The first tap is 0.5 s after ready, 2.033 + 0.5 = 2.533, and
// the last is 0.7 s after the one before, 3.383 + 0.7 = 4.083. Taps and moves must come back
// exactly equal, not just close.
TEST(LevelSolutionTest, FormatsAndParsesBackItsTapsMovesAndTimes) {
  Qivo::LevelSolution solution{.level = 4,
                               .taps = {2.533, 3.383, 4.083},
                               .moves = {{0.5}, {0.5, 0.7}},
                               .score = 12,
                               .loadTime = 0.033,
                               .readyTime = 2.033,
                               .winTime = 6.45};
  const std::optional<Qivo::LevelSolution> back = Qivo::LevelSolution::Parse(4, solution.Format());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->taps, solution.taps);
  EXPECT_EQ(back->moves, solution.moves);
  EXPECT_EQ(back->score, 12);
  EXPECT_DOUBLE_EQ(back->readyTime, 2.033);
  EXPECT_DOUBLE_EQ(back->winTime, 6.45);
}

// Parse gives an empty result for the whole text if one line is unusable: a press or release, an
// unknown command, or a move header without its wait.
TEST(LevelSolutionTest, RejectsAFileThatIsNotTapsOnly) {
  EXPECT_FALSE(Qivo::LevelSolution::Parse(0, "1.0 press 10 10\n2.0 release 10 10\n"));
  EXPECT_FALSE(Qivo::LevelSolution::Parse(0, "1.0 hop\n"));
  EXPECT_FALSE(Qivo::LevelSolution::Parse(0, "# move\n1.0 tap\n")) << "a move needs its wait";
}

}  // namespace
