#pragma once
// A fixture for tests that play the shipped levels in real headless runs of the game: the
// packaged assets (levels, pieces, stored solutions), the publisher services started afresh for
// each run, and nothing saved.

#include "support/GameTest.h"
#include "support/LogCapture.h"

#include "content/RegisterContent.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/render/NullWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace test {

class ShippedLevelRun : public ::testing::Test {
 protected:
  LogCapture log;
  std::optional<LaunchScope> launch_;
  engine::NullWindow window{glm::ivec2(540, 960)};
  engine::AppOptions options;
  std::unique_ptr<engine::GameRun> run;
  std::filesystem::path previousRoot = engine::Resources::Root();

  void SetUp() override {
    options.headless = true;
    launch_.emplace(options);
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);  // where the stored solutions are read
  }
  void TearDown() override {
    run.reset();
    launch_.reset();
    engine::Resources::SetRoot(previousRoot);
  }

  // A fresh run of the game on `level`, stepped until that level is loaded.
  void StartAt(int level) {
    run.reset();
    engine::AppOptions runOptions = options;
    runOptions.prefs.push_back({std::string(Qivo::GameController::kLevelKey), level});
    const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                                 .firstScene = Qivo::kFirstScene,
                                 .sourceAssetsDir = {},
                                 .checkLevels = {}};
    run = engine::GameRun::Create(
        runOptions, hooks, window,
        {.dataFolder = {}, .assetsRoot = KNIFE_SOURCE_ASSETS, .script = {}, .headless = true});
    ASSERT_NE(run, nullptr);
    for (int i = 0; i < 10 && (Levels() == nullptr || !Levels()->lv); ++i) Frame();
    ASSERT_TRUE(Levels() && Levels()->lv) << "level " << level << " loads";
  }

  void Frame() { run->Frame(engine::GameRun::kHeadlessFrame); }
  double Now() { return run->world().clock().time(); }
  Qivo::LevelController* Levels() { return engine::FindObjectOfType<Qivo::LevelController>(); }
  Qivo::GameController& Game() { return *Qivo::GameController::Instance(); }
};

}  // namespace test
