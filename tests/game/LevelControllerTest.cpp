// The level controller: the ten-back fallback over a gapless template set (worked out in one
// step, however far the stored level is), the fallback for a level with nothing ten back, the
// load log line, one level at a time, and the knife and camera lifted to the level's start
// height.

#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::LevelController;

// Shared by all suites below. `templates` maps a template number to its start height, and the
// controller already loads a level by itself in the first frame. So a test sets up its templates
// before that frame, then clears the log if it wants to see only its own `LoadLevel`.
class LevelControllerTest : public test::LevelLoopTest {
 protected:
  // Templates 0 to 49 only, every one bare.
  void FiftyTemplates() {
    // Both are emptied first: any template left over from the base fixture above 49 would be found
    // directly, and the steps back would go untested.
    templates.clear();
    bare.clear();
    for (int id = 0; id < 50; ++id) {
      templates[id] = 1.0f;
      bare.push_back(id);
    }
  }
  // From now on every template number the controller asks the source for lands in `asked`.
  void CountAskedTemplates() {
    // Needs `levels`, so it comes after `BuildLoop`, and after the first frame too, or the
    // start-up load would land in `asked`. Only the reading of a template is recorded; asking for
    // the list of numbers is not.
    levels->SetTemplateSource(
        [this](int id) {
          asked.push_back(id);
          return TemplateFor(id);
        },
        [this] { return TemplateNumbers(); });
  }
  std::vector<int> asked;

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
// Without this GoogleTest prints a failing parameter as raw bytes.
std::ostream& operator<<(std::ostream& out, const FallbackCase& c) {
  return out << "level " << c.level;
}
class LevelControllerFallbackTest : public LevelControllerTest,
                                    public ::testing::WithParamInterface<FallbackCase> {};

// `level` is the number asked for and `loaded` the template that must stand in for it. The level's
// object is named after the template, so level 57 gives "Level47", while the log line keeps the 57
// and the trace event carries both numbers.
TEST_P(LevelControllerFallbackTest, AMissingTemplateStepsBackTenLevelsAtATime) {
  const FallbackCase& c = GetParam();
  FiftyTemplates();
  BuildLoop();
  StepFrames(1);
  // Drops what the start-up load logged, so that exactly one line can be expected below.
  log.lines.clear();
  CountAskedTemplates();
  test::TraceCapture trace;
  levels->LoadLevel(c.level);
  EXPECT_EQ(levels->loadedTemplate(), c.loaded);
  ASSERT_TRUE(levels->lv);
  EXPECT_EQ(levels->lv->gameObject().name(), "Level" + std::to_string(c.loaded));
  EXPECT_EQ(&levels->lv->transform().parent()->gameObject(), &levels->gameObject());
  // One load, one line, however many steps back it took.
  EXPECT_EQ(GameLines(), c.logged);
  EXPECT_EQ(asked, std::vector<int>{c.loaded}) << "only the template found is read";
  EXPECT_EQ(trace.Events("level"),
            std::vector<std::string>{R"({"ev":"level","id":)" + std::to_string(c.level) +
                                     R"(,"template":)" + std::to_string(c.loaded) + "}"});
}

// 49 is the last direct hit and 50 the first to step back. Stepping by ten keeps the last digit:
// 65 goes over 55 to 45, 1000000 ends at 40 and 2147483647 at 47, the highest listed numbers
// ending in 0 and 7.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelControllerFallbackTest,
    ::testing::Values(FallbackCase{7, 7, {"LOAD LEVEL:7 DIFFICULTY: 0"}},
                      FallbackCase{49, 49, {"LOAD LEVEL:49 DIFFICULTY: 0"}},
                      FallbackCase{50, 40, {"LOAD LEVEL:50 DIFFICULTY: 0"}},
                      FallbackCase{57, 47, {"LOAD LEVEL:57 DIFFICULTY: 0"}},
                      FallbackCase{65, 45, {"LOAD LEVEL:65 DIFFICULTY: 0"}},
                      FallbackCase{1000000, 40, {"LOAD LEVEL:1000000 DIFFICULTY: 0"}},
                      FallbackCase{2147483647, 47, {"LOAD LEVEL:2147483647 DIFFICULTY: 0"}}));

TEST_F(LevelControllerTest, ATemplateThatDoesNotLoadIsSteppedOverToTheNextTenBack) {
  FiftyTemplates();
  BuildLoop();
  StepFrames(1);
  // 47 is listed but broken: the loop would have gone on to 37.
  levels->SetTemplateSource([this](int id) { return id == 47 ? std::nullopt : TemplateFor(id); },
                            [this] { return TemplateNumbers(); });
  levels->LoadLevel(2147483647);
  EXPECT_EQ(levels->loadedTemplate(), 37);
}

TEST_F(LevelControllerTest, TheLoadLineCarriesTheTunedDifficultyInTheServiceLogFormat) {
  // Set before the loop is built, so the value is there whenever the controller comes to read it.
  // It is a string, and the log line must show its number, -2.
  analytics.values["difficulty"] = "-2";
  BuildLoop();
  StepFrames(1);
  log.lines.clear();
  levels->LoadLevel(7);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].tag, "GAME");
  EXPECT_EQ(log.lines[0].message, "LOAD LEVEL:7 DIFFICULTY: -2");
  // The comparison starts at the first " - ", so what the logger writes before it is free to vary.
  const std::string& line = log.lines[0].line;
  EXPECT_EQ(line.substr(line.find(" - ")), " - QivoSauce/GAME: LOAD LEVEL:7 DIFFICULTY: -2");
}

TEST_F(LevelControllerTest, OneLevelAtATimeAndTheKnifeAndCameraGoToItsStartHeight) {
  templates[6] = 2.25f;
  StartLoop();
  // A `Ref` turns false once its object is destroyed, which is how the test tells a level still
  // waiting for its destruction from one that is gone.
  const engine::Ref<Qivo::LevelMission> first = levels->lv;
  ASSERT_TRUE(first);
  const glm::vec3 rig = cameraRig->transform().position();
  const glm::vec3 blade = knife->transform().position();

  // Height 2.25 was given to template 6 before the start. Right after the call the old level still
  // exists and the camera has not moved; one frame later both have changed. Only y follows the
  // level: the x of camera and knife must stay as recorded above.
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

  // The level's object goes at the end of the frame here too, hence the step before the children
  // are counted.
  levels->Reset();
  StepFrames(1);
  EXPECT_FALSE(levels->lv);
  EXPECT_EQ(levels->gameObject().childCount(), 0u);
}

// Template 3 is listed and loads, so there is no stepping back, but its builder adds nothing to
// the object. The controller must leave `lv` empty and still remember that object, or it would
// stay behind as a second child when level 4 loads.
TEST_F(LevelControllerTest, ATemplateWithoutALevelMissionIsLoggedAndStillReplacedByTheNext) {
  templates.clear();
  BuildLoop();
  levels->SetTemplateSource(
      [this](int id) -> std::optional<engine::Template> {
        if (id == 3) return engine::Template{"Broken", [](engine::GameObject&) {}};
        return TemplateFor(0);
      },
      [] {
        return std::vector<int>{0, 3, 4};
      });
  // Has to be in place before the first frame, as the start-up load and level 4 both get their
  // template through `TemplateFor(0)`.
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

struct NothingTenBackCase {
  std::map<int, float> templates;
  int level;
  int loaded;
};
std::ostream& operator<<(std::ostream& out, const NothingTenBackCase& c) {
  return out << "level " << c.level << " of " << c.templates.size() << " template(s)";
}
class LevelControllerNothingTenBackTest : public LevelControllerTest,
                                          public ::testing::WithParamInterface<NothingTenBackCase> {
};

// Unlike the ten-back fallback, which is silent, this one must log an error naming both the level
// asked for and the template played.
TEST_P(LevelControllerNothingTenBackTest, PlaysTemplateZeroOrTheFirstThatLoadsAfterOneErrorLine) {
  const NothingTenBackCase& c = GetParam();
  templates = c.templates;
  BuildLoop();
  StepFrames(1);
  log.lines.clear();
  levels->LoadLevel(c.level);
  EXPECT_EQ(levels->loadedTemplate(), c.loaded);
  ASSERT_TRUE(levels->lv);
  EXPECT_EQ(levels->lv->gameObject().name(), "Level" + std::to_string(c.loaded));
  EXPECT_EQ(Logged("GAME", "no level template for level " + std::to_string(c.level) +
                               " or any level ten back from it; playing template " +
                               std::to_string(c.loaded)),
            1);
  EXPECT_EQ(log.lines.size(), 2u) << "the load line and the error, nothing more";
}

// Negative levels, down to the smallest int, play template 0. Level 10 would need template 0,
// which is not there, so the first one, 1, is played. Level 31 tries 21, 11 and 1 in vain and
// takes 20, though its last digit differs. The smallest int is written as a subtraction because
// 2147483648 is not an int literal.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelControllerNothingTenBackTest,
    ::testing::Values(NothingTenBackCase{{{0, 1.0f}, {1, 1.0f}}, -1, 0},
                      NothingTenBackCase{{{0, 1.0f}, {1, 1.0f}}, -2147483647 - 1, 0},
                      NothingTenBackCase{{{1, 1.0f}, {2, 1.0f}, {3, 1.0f}}, 10, 1},
                      NothingTenBackCase{{{20, 1.0f}}, 31, 20}));

// There is no call to `LoadLevel` here: the controller's own load in the first frame fails, and -1
// stands for no template.
TEST_F(LevelControllerTest, WithNoTemplateAtAllThereIsNoLevelAndOneErrorLine) {
  templates.clear();
  BuildLoop();
  StepFrames(1);
  EXPECT_EQ(levels->loadedTemplate(), -1);
  EXPECT_EQ(Logged("GAME", "no level template for level 0 and none that loads at all"), 1);
  EXPECT_FALSE(levels->lv);
  EXPECT_FALSE(knife->isPlayerReady()) << "nothing to start from";
}

TEST_F(LevelControllerTest, ANegativeStoredLevelStillPlaysAfterTheGameIsReady) {
  // Stored before the loop starts, since the start-up load is what reads it.
  engine::PlayerPrefs::SetInt("GAME_LEVEL", -5);
  StartLoop();
  EXPECT_EQ(levels->loadedTemplate(), 0);
  RaiseGameReady();
  ASSERT_EQ(state(), Qivo::GameState::READY);
  Tap();
  StepFrames(2);
  EXPECT_EQ(state(), Qivo::GameState::PLAY) << "the first tap starts the level";
  EXPECT_FALSE(body().isKinematic()) << "and launches the knife";
}

}  // namespace
