// The level controller: the ten-back fallback over a gapless template set, the load log line,
// one level at a time, and the knife and camera lifted to the level's start height.

#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::LevelController;

class LevelControllerTest : public test::LevelLoopTest {
 protected:
  // Templates 0 to 49 only, every one bare.
  void FiftyTemplates() {
    templates.clear();
    bare.clear();
    for (int id = 0; id < 50; ++id) {
      templates[id] = 1.0f;
      bare.push_back(id);
    }
  }
  // The messages logged under "GAME", in order.
  std::vector<std::string> GameLines() const {
    std::vector<std::string> found;
    for (const auto& line : log.lines)
      if (line.tag == "GAME") found.push_back(line.message);
    return found;
  }
};

struct FallbackCase {
  int level;
  int loaded;
  std::vector<std::string> logged;
};
std::ostream& operator<<(std::ostream& out, const FallbackCase& c) {
  return out << "level " << c.level;
}
class LevelControllerFallbackTest : public LevelControllerTest,
                                    public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(LevelControllerFallbackTest, AMissingTemplateStepsBackTenLevelsAtATime) {
  const FallbackCase& c = GetParam();
  FiftyTemplates();
  BuildLoop();
  StepFrames(1);
  log.lines.clear();
  test::TraceCapture trace;
  levels->LoadLevel(c.level);
  EXPECT_EQ(levels->loadedTemplate(), c.loaded);
  ASSERT_TRUE(levels->lv);
  EXPECT_EQ(levels->lv->gameObject().name(), "Level" + std::to_string(c.loaded));
  EXPECT_EQ(&levels->lv->transform().parent()->gameObject(), &levels->gameObject());
  // Each step back is a load of its own, logged as such.
  EXPECT_EQ(GameLines(), c.logged);
  EXPECT_EQ(trace.Events("level"),
            std::vector<std::string>{R"({"ev":"level","id":)" + std::to_string(c.level) +
                                     R"(,"template":)" + std::to_string(c.loaded) + "}"});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelControllerFallbackTest,
    ::testing::Values(
        FallbackCase{7, 7, {"LOAD LEVEL:7 DIFFICULTY: 0"}},
        FallbackCase{49, 49, {"LOAD LEVEL:49 DIFFICULTY: 0"}},
        FallbackCase{50, 40, {"LOAD LEVEL:50 DIFFICULTY: 0", "LOAD LEVEL:40 DIFFICULTY: 0"}},
        FallbackCase{57, 47, {"LOAD LEVEL:57 DIFFICULTY: 0", "LOAD LEVEL:47 DIFFICULTY: 0"}},
        FallbackCase{65,
                     45,
                     {"LOAD LEVEL:65 DIFFICULTY: 0", "LOAD LEVEL:55 DIFFICULTY: 0",
                      "LOAD LEVEL:45 DIFFICULTY: 0"}}));

TEST_F(LevelControllerTest, TheLoadLineCarriesTheTunedDifficultyInTheServiceLogFormat) {
  analytics.values["difficulty"] = "-2";
  BuildLoop();
  StepFrames(1);
  log.lines.clear();
  levels->LoadLevel(7);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].tag, "GAME");
  EXPECT_EQ(log.lines[0].message, "LOAD LEVEL:7 DIFFICULTY: -2");
  const std::string& line = log.lines[0].line;
  EXPECT_EQ(line.substr(line.find(" - ")), " - QivoSauce/GAME: LOAD LEVEL:7 DIFFICULTY: -2");
}

TEST_F(LevelControllerTest, OneLevelAtATimeAndTheKnifeAndCameraGoToItsStartHeight) {
  templates[6] = 2.25f;
  StartLoop();
  const engine::Ref<Qivo::LevelMission> first = levels->lv;
  ASSERT_TRUE(first);
  const glm::vec3 rig = cameraRig->transform().position();
  const glm::vec3 blade = knife->transform().position();

  levels->LoadLevel(6);
  EXPECT_TRUE(first) << "the old level goes at the end of the frame, like every destroy";
  EXPECT_FLOAT_EQ(cameraRig->transform().position().y, rig.y) << "moved by a tween, not at once";
  StepFrames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(levels->gameObject().childCount(), 1u);
  EXPECT_EQ(levels->lv->PlayerStartY, 2.25f);
  EXPECT_FLOAT_EQ(cameraRig->transform().position().y, 2.25f);
  EXPECT_FLOAT_EQ(cameraRig->transform().position().x, rig.x);
  EXPECT_FLOAT_EQ(knife->transform().position().y, 2.25f);
  EXPECT_FLOAT_EQ(knife->transform().position().x, blade.x);

  levels->Reset();
  StepFrames(1);
  EXPECT_FALSE(levels->lv);
  EXPECT_EQ(levels->gameObject().childCount(), 0u);
}

TEST_F(LevelControllerTest, ATemplateWithoutALevelMissionIsLoggedAndStillReplacedByTheNext) {
  templates.clear();
  BuildLoop();
  levels->SetTemplateSource([this](int id) -> std::optional<engine::Template> {
    if (id == 3) return engine::Template{"Broken", [](engine::GameObject&) {}};
    return TemplateFor(0);
  });
  templates[0] = 1.0f;
  StepFrames(1);
  levels->LoadLevel(3);
  EXPECT_FALSE(levels->lv);
  EXPECT_EQ(Logged("GAME", "level template 3 has no LevelMission"), 1);
  levels->LoadLevel(4);
  StepFrames(1);
  EXPECT_EQ(levels->gameObject().childCount(), 1u) << "the broken level was destroyed too";
  ASSERT_TRUE(levels->lv);
}

TEST_F(LevelControllerTest, NoTemplateTenBackAtAllLeavesNoLevelAndOneErrorLine) {
  templates = {{20, 1.0f}};
  BuildLoop();
  StepFrames(1);
  EXPECT_EQ(levels->loadedTemplate(), -1) << "level 0 has no template";
  EXPECT_EQ(Logged("GAME", "no level template for level 0 or any level ten back from it"), 1);
  levels->LoadLevel(31);
  EXPECT_EQ(levels->loadedTemplate(), -1);
  EXPECT_FALSE(levels->lv);
  EXPECT_FALSE(knife->isPlayerReady()) << "nothing to start from";
  levels->LoadLevel(40);
  EXPECT_EQ(levels->loadedTemplate(), 20);
}

}  // namespace
