// The start screen in the level loop: shown in READY with the current group of level markers,
// hidden in PLAY, and its start button, which starts the level on the same tap the knife
// launches on.

#include "support/GameTest.h"

#include "platform/ui/RectTransform.h"
#include "ui/LevelProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::GameState;
using Qivo::LevelProgress;
using Qivo::StartScene;

// Replaces the fixture's bare start screen with a whole one: container, a start button over
// the screen's centre (where the fixture taps), five level markers.
class StartSceneTest : public test::LevelLoopTest {
 protected:
  void SetUp() override { LevelLoopTest::SetUp(); }

  void Build(int storedLevel) {
    engine::PlayerPrefs::SetInt("GAME_LEVEL", storedLevel);
    world.BeginBatch();
    BuildLoop();
    engine::GameObject* root = engine::GameObject::Create("StartScene2", game->GameUICanvas.get());
    scene = root->AddComponent<StartScene>();
    engine::RectTransform::Of(*root).StretchToParent();
    engine::GameObject* container = engine::GameObject::Create("container", root);
    engine::RectTransform::Of(*container).StretchToParent();
    engine::GameObject* markers = engine::GameObject::Create("levelProgress", container);
    row = markers->AddComponent<LevelProgress>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item", markers);
      row->items.push_back({
          .Item = item,
          .IconPassed = engine::GameObject::Create("IconPassed", item),
          .IconPlaying = engine::GameObject::Create("IconPlaying", item),
          .TextLevel = engine::GameObject::Create("TextLevel", item)->AddComponent<engine::Text>(),
      });
    }
    // Drawn after the markers, so the tap at the centre lands on the button.
    engine::GameObject* button = engine::GameObject::Create("btnStart", container);
    engine::RectTransform::Of(*button).SetSizeDelta({400.0f, 200.0f});
    button->AddComponent<engine::Image>();
    scene->container = container;
    scene->btnStart = button->AddComponent<engine::Button>();
    scene->levelProgress = row;
    game->StartScene = scene;
    scene->Hide();
    world.EndBatch();
    StepFrames(2);
  }

  // The markers' numbers and icons: 'P' passed, '>' playing, '.' neither.
  std::string Icons() const {
    std::string icons;
    for (const LevelProgress::LevelItem& item : row->items)
      icons += item.IconPassed->activeSelf() ? 'P' : item.IconPlaying->activeSelf() ? '>' : '.';
    return icons;
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (const LevelProgress::LevelItem& item : row->items)
      numbers.push_back(item.TextLevel->text());
    return numbers;
  }
  bool Shown() const { return scene->container->activeSelf(); }
  bool ButtonShown() const { return scene->btnStart->gameObject().activeSelf(); }

  StartScene* scene = nullptr;
  LevelProgress* row = nullptr;
};

TEST_F(StartSceneTest, ReadyShowsTheStoredLevelsGroupAndPlayHidesIt) {
  Build(7);
  EXPECT_EQ(StartScene::Instance(), scene);
  EXPECT_FALSE(Shown()) << "nothing shows before the services report ready";
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"6", "7", "8", "9", "10"}));
  EXPECT_EQ(Icons(), "PP>..");
  EXPECT_FLOAT_EQ(row->items[2].Item->transform().localScale().x, 1.2f);
  RaiseGameReady();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(row->gameObject().activeInHierarchy());
  EXPECT_EQ(Icons(), "PP>..") << "the row wakes on this first show and keeps what it was told";
  game->SetState(GameState::PLAY);
  EXPECT_FALSE(Shown());
}

TEST_F(StartSceneTest, TheStartButtonStartsTheLevelAndTheKnifeLaunchesOnce) {
  Build(3);
  StepFrames(40);  // the knife settles into its plank
  RaiseGameReady();
  test::TraceCapture trace;
  Tap();  // on the start button, which the knife sees too
  EXPECT_EQ(state(), GameState::PLAY);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Calls("progression start").size(), 1u);
  StepFrames(5);
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"button","played":true})");
  EXPECT_EQ(trace.Events("knife"),
            std::vector<std::string>{R"({"ev":"knife","what":"launch","object":"Knife"})"});

  game->ReplayLevel();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(ButtonShown()) << "the next READY brings the button back";
}

TEST_F(StartSceneTest, EveryLevelChangeMovesTheMarkers) {
  Build(9);
  ASSERT_EQ(Icons(), "PPPP>");
  game->NextLevel();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"11", "12", "13", "14", "15"}));
  EXPECT_EQ(Icons(), ">....");
  EXPECT_FLOAT_EQ(row->items[4].Item->transform().localScale().x, 1.0f);
  game->SetLevel(41);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"41", "42", "43", "44", "45"}));
  EXPECT_EQ(Icons(), "P>...");
  EXPECT_EQ(scene->shownLevel(), 41);
}

TEST_F(StartSceneTest, ShowLevelProgressFollowsItsFlagAndStillUpdatesTheMarkers) {
  Build(0);
  EXPECT_EQ(Icons(), ">....");
  scene->ShowLevelProgress(false, 3);
  EXPECT_FALSE(row->gameObject().activeSelf());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Icons(), "PPP>.");
  scene->ShowLevelProgress(true, 3);
  EXPECT_TRUE(row->gameObject().activeSelf());
}

}  // namespace
