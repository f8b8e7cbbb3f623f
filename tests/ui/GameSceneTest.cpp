// The in-game screen as the flow controller and the level pieces drive it: the level and best
// texts, the buttons, Reset, the two cheer slots and the gem pulse.

#include "support/GameTest.h"

#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Qivo::GameScene;
using Qivo::GameState;

class GameSceneTest : public test::LevelLoopTest {
 protected:
  void SetUp() override {
    LevelLoopTest::SetUp();
    BuildLoop();
    gem =
        engine::GameObject::Create("imgGem", &screen->gameObject())->AddComponent<engine::Image>();
    gem->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    screen->imgGem = engine::Ref<engine::Image>(gem);
    StepFrames(2);
  }
  engine::Text& slot1() const { return *screen->txtPerfect1; }
  engine::Text& slot2() const { return *screen->txtPerfect2; }

  engine::Image* gem = nullptr;
};

TEST_F(GameSceneTest, TheLevelShowsOneUpAndTheBestScoreAsIs) {
  EXPECT_EQ(GameScene::Instance(), screen);
  for (const auto& [level, shown] : {std::pair{0, "LEVEL 1"}, std::pair{41, "LEVEL 42"}}) {
    screen->SetLevel(level);
    EXPECT_EQ(screen->txtLevel->text(), shown);
  }
  game->SetBestScore(12);
  EXPECT_EQ(screen->txtBest->text(), "12");
  EXPECT_EQ(Pref("GAME_BEST_SCORE"), 12);
}

TEST_F(GameSceneTest, ResetHidesTheCheersAndTheHintAndFreesTheSkipButton) {
  screen->ShowPerfect("GREAT");
  screen->btnHint->gameObject().SetActive(true);
  screen->btnSkip->SetInteractable(false);
  AdvanceSeconds(0.5);
  ASSERT_TRUE(slot1().gameObject().activeSelf());
  screen->Reset();
  EXPECT_FALSE(slot1().gameObject().activeSelf());
  EXPECT_FALSE(screen->btnHint->gameObject().activeSelf());
  EXPECT_TRUE(screen->btnSkip->IsInteractable());
  StepFrames(1);
  EXPECT_FLOAT_EQ(slot1().alpha(), 0.0f) << "a zero-length fade, done at the next tween step";
}

TEST_F(GameSceneTest, AtMostTwoCheersAreUpAndEachRisesThroughItsPlace) {
  const glm::vec2 home = slot1().rectTransform().anchoredPosition();
  screen->ShowPerfect("ONE");
  EXPECT_TRUE(slot1().gameObject().activeSelf());
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home + glm::vec2(0.0f, -100.0f));
  AdvanceSeconds(0.3);
  screen->ShowPerfect("TWO");
  AdvanceSeconds(0.3);
  screen->ShowPerfect("THREE");
  EXPECT_EQ(slot1().text(), "ONE");
  EXPECT_EQ(slot2().text(), "TWO");
  AdvanceSeconds(0.15);  // 0.75 s: the first has risen to its place and rests there
  EXPECT_NEAR(slot1().rectTransform().anchoredPosition().y, home.y, 0.5f);
  AdvanceSeconds(0.85);  // 1.6 s: the first is done, back home and hidden
  EXPECT_FALSE(slot1().gameObject().activeSelf());
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home);
  EXPECT_TRUE(slot2().gameObject().activeSelf());
  screen->ShowPerfect("FOUR");
  EXPECT_EQ(slot1().text(), "FOUR") << "the freed first slot is used again";
}

TEST_F(GameSceneTest, ACheerForgottenByResetStillFreesItsSlotWhenItEnds) {
  screen->ShowPerfect("OLD");
  AdvanceSeconds(0.5);
  screen->Reset();
  screen->ShowPerfect("NEW");
  EXPECT_EQ(slot1().text(), "NEW");
  AdvanceSeconds(1.1);  // the old cheer ends, freeing the slot the new one holds
  screen->ShowPerfect("NEWER");
  EXPECT_EQ(slot1().text(), "NEWER");
  EXPECT_EQ(slot2().text(), "") << "the second slot was never needed";
}

TEST_F(GameSceneTest, TwoGemPulsesCloseTogetherEndAtExactlyTheRecordedScale) {
  screen->ShakeGem();
  AdvanceSeconds(0.1);
  EXPECT_GT(gem->transform().localScale().x, 0.9f);
  screen->ShakeGem();
  AdvanceSeconds(0.1);
  EXPECT_GT(gem->transform().localScale().x, 0.8f);
  AdvanceSeconds(0.3);
  EXPECT_EQ(gem->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
}

TEST_F(GameSceneTest, TheResetButtonReplaysTheLevelAfterItsClick) {
  StepFrames(30);
  RaiseGameReady();
  game->SetState(GameState::PLAY);
  game->SetScore(5);
  test::TraceCapture trace;
  ASSERT_TRUE(screen->btnResetLevel->gameObject().activeSelf());
  screen->btnResetLevel->onClick.Invoke();
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_FALSE(screen->btnResetLevel->gameObject().activeSelf());
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"button","played":true})");
}

}  // namespace
