// The in-game screen as the flow controller and the level pieces drive it: the level and best
// texts, the buttons, Reset, the two cheer slots and the gem pulse; and the skip and hint
// buttons against the scripted ad network.

#include "support/GameTest.h"
#include "tests/ui/GameProgressTestSupport.h"

#include "platform/render/Animator.h"
#include "platform/sdk/TestMediationNetwork.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/GameProgress.h"
#include "ui/NoAdsPanel.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::GameScene;
using Qivo::GameState;

// A press the way the pointer delivers it: refused while the button is not interactable.
void Press(engine::Button& button) {
  // Tests that call onClick.Invoke directly skip the interactable check; this path keeps it, which
  // the locked skip button's test relies on.
  button.OnPointerClick(engine::PointerEventData{});
}

// Builds the level loop with a fully wired in-game screen, then calls the screen directly or
// through its buttons and reads the widgets back. Everything is created inside one batch and two
// frames are stepped after it, so the tests start from a screen that has woken and settled. The
// cheer tests share one timeline: a cheer starts 100 units low, is at its place by 0.75 s and is
// over by 1.6 s.
class GameSceneTest : public test::LevelLoopTest {
 protected:
  void SetUp() override {
    LevelLoopTest::SetUp();
    // One batch around the fixture's loop, so the screen wakes with every field set.
    world.BeginBatch();
    // Has to come first in the batch: the lines below hang their objects on the screen it makes.
    BuildLoop();
    engine::GameObject& overlay = screen->gameObject();
    gem = engine::GameObject::Create("imgGem", &overlay)->AddComponent<engine::Image>();
    // Not the default scale of 1, so a pulse that ended at 1 instead of the gem's own scale would
    // be caught.
    gem->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    screen->imgGem = engine::Ref<engine::Image>(gem);
    smile = Icon("iconSmile");
    cry = Icon("iconCry");
    screen->iconSmile = engine::Ref<engine::Animator>(smile);
    screen->iconCry = engine::Ref<engine::Animator>(cry);
    progress = &test::BuildGameProgress(&overlay);
    screen->gameProgress = engine::Ref<Qivo::GameProgress>(progress);
    engine::GameObject* town = engine::GameObject::Create("btnMiniGame", &overlay);
    town->AddComponent<engine::Image>();
    miniGame = town->AddComponent<engine::Button>();
    screen->btnMiniGame = engine::Ref<engine::Button>(miniGame);
    world.EndBatch();
    StepFrames(2);
  }
  engine::Text& slot1() const { return *screen->txtPerfect1; }
  engine::Text& slot2() const { return *screen->txtPerfect2; }

  // An icon as the scene has it: shown, its animator running.
  engine::Animator* Icon(const char* name) {
    auto* icon =
        engine::GameObject::Create(name, &screen->gameObject())->AddComponent<engine::Animator>();
    // Both the object and the animator start switched on, so a test that finds them off knows the
    // screen did it.
    icon->AddState({.name = "Idle"});
    return icon;
  }

  engine::Image* gem = nullptr;
  engine::Animator* smile = nullptr;
  engine::Animator* cry = nullptr;
  Qivo::GameProgress* progress = nullptr;
  engine::Button* miniGame = nullptr;
};

TEST_F(GameSceneTest, TheLevelShowsOneUpAndTheBestScoreAsIs) {
  EXPECT_EQ(GameScene::Instance(), screen);
  for (const auto& [level, shown] : {std::pair{0, "LEVEL 1"}, std::pair{41, "LEVEL 42"}}) {
    screen->SetLevel(level);
    EXPECT_EQ(screen->txtLevel->text(), shown);
  }
  game->SetBestScore(12);
  EXPECT_EQ(screen->txtBest->text(), "12");
  // The best score goes two ways: to the label and to the saved preferences.
  EXPECT_EQ(Pref("GAME_BEST_SCORE"), 12);
}

TEST_F(GameSceneTest, AtCreationTheIconsAndTheProgressWidgetAreHidden) {
  for (engine::Animator* icon : {smile, cry}) {
    EXPECT_FALSE(icon->enabled()) << icon->name();
    EXPECT_FALSE(icon->gameObject().activeSelf()) << icon->name();
  }
  EXPECT_FLOAT_EQ(progress->cvGroup->alpha(), 0.0f);
}

TEST_F(GameSceneTest, ResetHidesTheCheersTheHintTheIconsAndTheProgressAndFreesTheSkipButton) {
  // Puts everything Reset must undo into the opposite state first, so no check below can pass by
  // default.
  screen->ShowPerfect("GREAT");
  screen->btnHint->gameObject().SetActive(true);
  screen->btnSkip->SetInteractable(false);
  for (engine::Animator* icon : {smile, cry}) {
    icon->gameObject().SetActive(true);
    icon->SetEnabled(true);
  }
  screen->SetPlayerGameProgress(1.0f, 2.0f);
  ASSERT_FLOAT_EQ(progress->cvGroup->alpha(), 1.0f);
  AdvanceSeconds(0.5);
  ASSERT_TRUE(slot1().gameObject().activeSelf());
  screen->Reset();
  // The slot's object goes off at once, while the text's alpha waits for the next tween step,
  // hence the separate check after a frame.
  EXPECT_FALSE(slot1().gameObject().activeSelf());
  EXPECT_FALSE(screen->btnHint->gameObject().activeSelf());
  EXPECT_TRUE(screen->btnSkip->IsInteractable());
  for (engine::Animator* icon : {smile, cry}) {
    EXPECT_FALSE(icon->enabled()) << icon->name();
    EXPECT_FALSE(icon->gameObject().activeSelf()) << icon->name();
  }
  EXPECT_FLOAT_EQ(progress->cvGroup->alpha(), 0.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(slot1().alpha(), 0.0f) << "a zero-length fade, done at the next tween step";
}

TEST_F(GameSceneTest, AtMostTwoCheersAreUpAndEachRisesThroughItsPlace) {
  // Read before any cheer runs, because ShowPerfect moves the text away from its place.
  const glm::vec2 home = slot1().rectTransform().anchoredPosition();
  screen->ShowPerfect("ONE");
  EXPECT_TRUE(slot1().gameObject().activeSelf());
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home + glm::vec2(0.0f, -100.0f));
  AdvanceSeconds(0.3);
  screen->ShowPerfect("TWO");
  AdvanceSeconds(0.3);
  // At 0.6 s both slots are still held, so this cheer is dropped and neither text changes.
  screen->ShowPerfect("THREE");
  EXPECT_EQ(slot1().text(), "ONE");
  EXPECT_EQ(slot2().text(), "TWO");
  AdvanceSeconds(0.15);  // 0.75 s: the first has risen to its place and rests there
  EXPECT_NEAR(slot1().rectTransform().anchoredPosition().y, home.y, 0.5f);
  AdvanceSeconds(0.85);  // 1.6 s: the first is done, back home and hidden
  EXPECT_FALSE(slot1().gameObject().activeSelf());
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home);
  // The second cheer began at 0.3 s, so at 1.6 s it is 1.3 s old and still up.
  EXPECT_TRUE(slot2().gameObject().activeSelf());
  EXPECT_EQ(slot2().text(), "TWO") << "the dropped cheer did not wait for a slot";
  screen->ShowPerfect("FOUR");
  EXPECT_EQ(slot1().text(), "FOUR") << "the freed first slot is used again";
}

TEST_F(GameSceneTest, ACheerForgottenByResetStillFreesItsSlotWhenItEnds) {
  const glm::vec2 home = slot1().rectTransform().anchoredPosition();
  screen->ShowPerfect("OLD");
  AdvanceSeconds(0.5);
  screen->Reset();
  // Reset has given the first slot up although the old cheer is still running, so for a while two
  // cheers move the same text.
  screen->ShowPerfect("NEW");
  EXPECT_EQ(slot1().text(), "NEW");
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home + glm::vec2(0.0f, -100.0f))
      << "the new cheer starts below the text's place, not below where the old one had it";
  // 1.6 s after the old cheer began and 1.1 s after the new one: the first is over, the second is
  // not. The slot counts as free all the same, so the next cheer takes it.
  AdvanceSeconds(1.1);  // the old cheer ends, freeing the slot the new one holds
  screen->ShowPerfect("NEWER");
  EXPECT_EQ(slot1().text(), "NEWER");
  EXPECT_EQ(slot2().text(), "") << "the second slot was never needed";
  // Long enough for the last cheer to end. With three overlapping runs on one text, a start
  // position read from the moving text would leave it off its place.
  AdvanceSeconds(2.0);
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home) << "every cheer came home";
}

TEST_F(GameSceneTest, ACheerCutShortByTheOverlayGoingAwayComesBackInPlace) {
  const glm::vec2 home = slot1().rectTransform().anchoredPosition();
  screen->ShowPerfect("GONE");
  AdvanceSeconds(0.3);
  screen->gameObject().SetActive(false);
  // Only 1.3 s after the cheer began, when one left running would still be up. Finding it hidden
  // therefore means it was cut short and tidied up, not that it ran out.
  AdvanceSeconds(1.0);
  screen->gameObject().SetActive(true);
  EXPECT_FALSE(slot1().gameObject().activeSelf());
  EXPECT_EQ(slot1().rectTransform().anchoredPosition(), home);
  screen->ShowPerfect("BACK");
  EXPECT_EQ(slot1().text(), "BACK") << "the cut-short cheer gave its slot back";
}

TEST_F(GameSceneTest, TwoGemPulsesCloseTogetherEndAtExactlyTheRecordedScale) {
  screen->ShakeGem();
  AdvanceSeconds(0.1);
  EXPECT_GT(gem->transform().localScale().x, 0.9f);
  // The second pulse starts while the gem is still enlarged. If it took that size as its resting
  // scale, the gem would grow a little with each overlap.
  screen->ShakeGem();
  AdvanceSeconds(0.1);
  EXPECT_GT(gem->transform().localScale().x, 0.8f);
  AdvanceSeconds(0.3);
  // Compared exactly, with no tolerance: the end value must be the recorded scale itself.
  EXPECT_EQ(gem->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
}

TEST_F(GameSceneTest, TheResetButtonReplaysTheLevelAfterItsClick) {
  StepFrames(30);
  RaiseGameReady();
  // The button is up during PLAY, and the score of 5 gives the replay something to clear.
  game->SetState(GameState::PLAY);
  game->SetScore(5);
  // Opened only now, so the first sound in the trace is the click's own and not one from the
  // set-up.
  test::TraceCapture trace;
  ASSERT_TRUE(screen->btnResetLevel->gameObject().activeSelf());
  screen->btnResetLevel->onClick.Invoke();
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_FALSE(screen->btnResetLevel->gameObject().activeSelf());
  // Events closes the trace, so it has to come after the last action to be recorded. Only the
  // first entry is checked, as the replay may add sounds of its own.
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"button","played":true})");
}

TEST_F(GameSceneTest, TheMiniGameButtonStaysHiddenAndAPressOnlySaysTheTownIsNotHere) {
  EXPECT_FALSE(miniGame->gameObject().activeSelf());
  StepFrames(30);
  RaiseGameReady();
  EXPECT_FALSE(miniGame->gameObject().activeSelf()) << "READY does not bring it back";
  test::TraceCapture trace;
  screen->HandleOnButton_MiniGameClick();
  miniGame->onClick.Invoke();  // the wired press, should a scene show the button
  // Two lines: one from the direct call and one from the wired press.
  EXPECT_EQ(Logged("GAME", "The car town is not available in this build"), 2);
  EXPECT_EQ(state(), GameState::READY);
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"button","played":true})");
}

TEST_F(GameSceneTest, TheProgressForwardersShowTheWidgetWithTheLevel) {
  game->SetLevel(4);
  screen->SetPlayerGameProgress(3.0f, 10.0f);
  EXPECT_FLOAT_EQ(progress->cvGroup->alpha(), 1.0f);
  EXPECT_EQ(progress->txtCurrentLevel->text(), "5");
  EXPECT_FLOAT_EQ(progress->playerGameProgress->maxValue(), 10.0f);
  EXPECT_FLOAT_EQ(progress->playerGameProgress->value(), 3.0f);
  EXPECT_FLOAT_EQ(progress->botGameProgress->value(), 0.0f);
  // A different range from the player's 10, to show that each bar keeps its own maximum and value.
  screen->SetBotGameProgress(15.0f, 20.0f);
  EXPECT_FLOAT_EQ(progress->botGameProgress->maxValue(), 20.0f);
  EXPECT_FLOAT_EQ(progress->botGameProgress->value(), 15.0f);
  EXPECT_FLOAT_EQ(progress->playerGameProgress->value(), 3.0f);
}

// The skip and hint buttons with the scripted ad network: rewarded videos load 0.2 s after
// their placement exists and play for 1 s, then close by themselves. From level 0 on, every
// level change through the "with ads" paths would ask for an interstitial.
class GameSceneVideoTest : public GameSceneTest {
 protected:
  // Left empty on purpose: each test needs its own ad behaviour in place before the loop is built,
  // so Start runs the real set-up.
  void SetUp() override {}

  void Start(engine::AdNetworkSpec spec) {
    // The remote value, the saved level and the ad network all go in before the set-up, so the
    // game finds them when it is built.
    analytics.values["fs_after_lv"] = "0";
    engine::PlayerPrefs::SetInt("GAME_LEVEL", 2);
    network = &engine::TestMediationNetwork::Install(world, spec);
    GameSceneTest::SetUp();
    // Needs the loop's canvas, which exists only once the set-up above has run.
    notice = &Qivo::NoAdsPanel::Build(*game->GameUICanvas, "NoAdsPanel");
    ASSERT_EQ(Qivo::QivoABTest::InterstitialAfterLevel(), 0);
    Qivo::QivoAds::Init(true);
    StepFrames(4);
    // Gives up after 60 frames without failing. With a fill of 0 no video ever comes, and that
    // test needs to go on; the others assert that one is ready.
    for (int i = 0; i < 60 && !Qivo::QivoAds::IsRewardedVideoAvailable(); ++i) StepFrames(1);
    RaiseGameReady();
    game->SetState(GameState::PLAY);
    game->SetScore(4);
    // Drops the start-up lines, so that later counts cover only what the test itself causes.
    log.lines.clear();
  }
  engine::Button& skip() const { return *screen->btnSkip; }
  bool NoticeShown() const { return notice->container->gameObject().activeSelf(); }
  // QivoAds lines about interstitials since the test began.
  int InterstitialLines() const {
    int found = 0;
    // The missing first letter lets one search match the word with or without a capital.
    for (const auto& line : log.lines)
      found += line.tag == "QivoAds" && line.message.find("nterstitial") != std::string::npos;
    return found;
  }

  engine::TestMediationNetwork* network = nullptr;
  Qivo::NoAdsPanel* notice = nullptr;
};

TEST_F(GameSceneVideoTest, SkipWithNoVideoReadyOpensTheNoticeAndChangesNothingElse) {
  // A fill of 0 means that no request is answered with an ad.
  Start({.fill = 0.0, .latency = 0.2, .duration = 1.0});
  ASSERT_FALSE(Qivo::QivoAds::IsRewardedVideoAvailable());
  ASSERT_FALSE(NoticeShown());
  test::TraceCapture trace;
  Press(skip());
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(skip().IsInteractable());
  // Longer than a video takes to load and play, so a late start or a delayed level change would
  // show up below.
  AdvanceSeconds(2.0);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(state(), GameState::PLAY);
  EXPECT_EQ(game->Score(), 4);
  EXPECT_TRUE(Calls("ad show").empty());
  EXPECT_FALSE(network->IsShowingAd());
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"button","played":true})");
}

TEST_F(GameSceneVideoTest, SkipWatchedToTheEndLoadsTheNextLevelWithNoInterstitial) {
  Start({.latency = 0.2, .duration = 1.0});
  ASSERT_TRUE(Qivo::QivoAds::IsRewardedVideoAvailable());
  Press(skip());
  EXPECT_FALSE(skip().IsInteractable()) << "locked while the video plays";
  EXPECT_TRUE(network->IsShowingAd());
  Press(skip());  // refused: one video at a time
  AdvanceSeconds(0.5);
  EXPECT_EQ(game->Level(), 2) << "the level waits for the video";
  EXPECT_EQ(state(), GameState::PLAY);
  // 1.1 s after the press, just past the end of the 1 s video.
  AdvanceSeconds(0.6);
  EXPECT_EQ(game->Level(), 3);
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(game->Gem(), 4) << "the next level pays the score, as every next level does";
  EXPECT_TRUE(skip().IsInteractable());
  EXPECT_FALSE(NoticeShown());
  // One entry for two presses: the refused one never reached the ad network.
  EXPECT_EQ(Calls("ad show"),
            std::vector<std::string>{"ad show rewarded_video none SkipGameScene"});
  EXPECT_EQ(InterstitialLines(), 0) << "no interstitial was asked for";
}

TEST_F(GameSceneVideoTest, SkipClosedEarlyKeepsTheLevelAndTheButtonWorksAgain) {
  Start({.latency = 0.2, .duration = 1.0, .reward = engine::AdRewardMode::No});
  Press(skip());
  ASSERT_FALSE(skip().IsInteractable());
  // The video closes after 1 s; the ads layer then gives a late reward 1 s more to arrive.
  AdvanceSeconds(2.2);
  EXPECT_FALSE(network->IsShowingAd());
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(state(), GameState::PLAY);
  EXPECT_EQ(game->Score(), 4);
  EXPECT_TRUE(skip().IsInteractable());

  // Without a second video the next press would open the notice and prove nothing about the
  // button.
  ASSERT_TRUE(Qivo::QivoAds::IsRewardedVideoAvailable()) << "the next video has loaded";
  Press(skip());
  EXPECT_FALSE(skip().IsInteractable());
  EXPECT_EQ(Calls("ad show"),
            (std::vector<std::string>{"ad show rewarded_video none SkipGameScene",
                                      "ad show rewarded_video none SkipGameScene"}));
  EXPECT_FALSE(NoticeShown());
}

TEST_F(GameSceneVideoTest, TheHintPlaysItsVideoHidesItselfAndGrantsNothing) {
  Start({.latency = 0.2, .duration = 1.0});
  // Shown by hand, since Reset leaves the hint button hidden.
  screen->btnHint->gameObject().SetActive(true);
  Press(*screen->btnHint);
  // Hidden by the press itself, while the video is still playing.
  EXPECT_FALSE(screen->btnHint->gameObject().activeSelf());
  EXPECT_EQ(Calls("ad show"), std::vector<std::string>{"ad show rewarded_video none Hint"});
  AdvanceSeconds(1.1);
  EXPECT_FALSE(network->IsShowingAd());
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(state(), GameState::PLAY);
  // The score of 4 stays unpaid, because no level change took place.
  EXPECT_EQ(game->Gem(), 0);
  EXPECT_TRUE(skip().IsInteractable()) << "the hint's video leaves the skip button alone";
}

}  // namespace
