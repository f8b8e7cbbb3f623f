// The lose screen on the wired level loop with the scripted ad network: the overlay's fades,
// the retry button that waits a frame and replays the level (through the "ReplayLevel"
// interstitial from the tuned level on), and the skip button that moves on after a watched
// video without an interstitial, or leaves everything as it was when the video is cut short.

#include "tests/ui/EndScreenTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "services/QivoSauce.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Ref;
using Qivo::GameState;
using Qivo::LoseScene;
using test::Click;
using test::Shown;

class LoseSceneTest : public test::EndScreenTest {
 protected:
  void SetUp() override {
    EndScreenTest::SetUp();
    analytics.values["fs_after_lv"] = "3";
    BuildLoop();
    Qivo::QivoGameConfig config;
    config.DevMode = devMode;
    Qivo::QivoBehaviour::Instance()->SetConfig(std::move(config));
    lose = &BuildScreen<LoseScene>("LoseScene");
    game->LoseScene = Ref<LoseScene>(lose);
    StepFrames(40);
    RaiseGameReady();
  }

  // Starts the ads and waits until an interstitial and a rewarded video are loaded, with
  // pacing rules that let every interstitial through (after the first 5 s of a run, which
  // the pacing keeps free of them).
  void StartAdsWithFreeInterstitials() {
    Qivo::QivoAds::Init(true);
    AdvanceSeconds(5.0);
    for (int i = 0; i < 120 && !(Qivo::QivoSauce::IsRewardedVideoAvailable() &&
                                 Qivo::QivoSauce::IsInterstitialAvailable());
         ++i)
      StepFrames(1);
    ASSERT_TRUE(Qivo::QivoSauce::IsRewardedVideoAvailable());
    ASSERT_TRUE(Qivo::QivoSauce::IsInterstitialAvailable());
    Qivo::QivoAds::SetInterstitialAdsDisplayConditions(0, 0, 0);
  }

  // A level lost with `score`.
  void Lose(int score) {
    game->StartGame();
    ASSERT_EQ(state(), GameState::PLAY);
    game->SetScore(score);
    game->LoseGame();
    ASSERT_EQ(state(), GameState::LOSE);
  }

  engine::CanvasGroup& overlay() const { return *lose->container; }

  Qivo::DevelopmentMode devMode = Qivo::DevelopmentMode::RELEASE;
  LoseScene* lose = nullptr;
};

TEST_F(LoseSceneTest, RetryWaitsAFrameThenReplaysTheLevelOnceWhileTheOverlayFadesOut) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 2);
  EXPECT_EQ(LoseScene::Instance(), lose);
  EXPECT_FALSE(overlay().gameObject().activeSelf()) << "hidden until a level is lost";
  EXPECT_EQ(overlay().alpha(), 0.0f);
  EXPECT_TRUE(lose->btnSkip->gameObject().activeSelf()) << "a RELEASE build offers the skip";

  test::TraceCapture trace;
  Lose(4);
  EXPECT_TRUE(overlay().gameObject().activeSelf());
  EXPECT_FALSE(Click(lose->btnRetryLevel)) << "not in the overlay's first frame";
  StepFrames(1);
  EXPECT_GT(overlay().alpha(), 0.0f);
  EXPECT_LT(overlay().alpha(), 0.1f);
  ASSERT_TRUE(Click(lose->btnRetryLevel));
  // Level 2 is before the tuned level 3: the replay comes at once, without an ad.
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->Score(), 0);

  AdvanceSeconds(0.25);
  EXPECT_TRUE(overlay().gameObject().activeSelf());
  EXPECT_TRUE(Click(lose->btnRetryLevel)) << "still pressable while it fades";
  AdvanceSeconds(0.55);
  EXPECT_FALSE(overlay().gameObject().activeSelf());
  EXPECT_EQ(overlay().alpha(), 0.0f);

  EXPECT_EQ(trace.Events("state"), (std::vector<std::string>{R"({"ev":"state","state":"PLAY"})",
                                                             R"({"ev":"state","state":"LOSE"})",
                                                             R"({"ev":"state","state":"READY"})"}))
      << "the second press replays nothing";
  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"level_failed","played":true})");
}

struct RetryCase {
  int level;
  bool interstitial;
};
std::ostream& operator<<(std::ostream& out, const RetryCase& c) {
  return out << "level " << c.level;
}

class LoseSceneRetryTest : public LoseSceneTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(LoseSceneRetryTest, FromTheTunedLevelOnRetryGoesThroughTheReplayInterstitial) {
  const RetryCase& c = GetParam();
  engine::PlayerPrefs::SetInt("GAME_LEVEL", c.level);
  StartAdsWithFreeInterstitials();
  Lose(3);
  StepFrames(1);
  ASSERT_TRUE(Click(lose->btnRetryLevel));
  if (c.interstitial) {
    EXPECT_EQ(Qivo::QivoAds::ShowingInterstitialPlacement, "ReplayLevel");
    EXPECT_EQ(state(), GameState::LOSE) << "the replay waits for the ad";
    AdvanceSeconds(1.2);
  }
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), c.level);
  EXPECT_EQ(Calls("ad show").size(), c.interstitial ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoseSceneRetryTest,
                         ::testing::Values(RetryCase{2, false}, RetryCase{5, true}));

TEST_F(LoseSceneTest, ASkipWithAWatchedVideoMovesOnAndPaysTheScoreWithoutAnInterstitial) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 5);
  engine::PlayerPrefs::SetInt("GAME_GEM", 10);
  StartAdsWithFreeInterstitials();
  Lose(4);
  AdvanceSeconds(0.6);  // faded in
  ASSERT_EQ(overlay().alpha(), 1.0f);
  ASSERT_TRUE(Click(lose->btnSkip));
  EXPECT_EQ(Qivo::QivoAds::ShowingRewardPlacement, "SkipLoseScene");
  EXPECT_FALSE(lose->btnSkip->IsInteractable()) << "no second video while one plays";
  AdvanceSeconds(1.1);

  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 6);
  EXPECT_EQ(game->Gem(), 14) << "the lost level's score still goes to the gems";
  EXPECT_FALSE(overlay().gameObject().activeSelf()) << "gone at once, no fade";
  EXPECT_EQ(overlay().alpha(), 1.0f);
  EXPECT_TRUE(lose->btnSkip->interactable()) << "usable again the next time the overlay opens";
  AdvanceSeconds(2.0);
  EXPECT_EQ(Calls("ad show"), std::vector<std::string>{"ad show rewarded_video none SkipLoseScene"})
      << "no interstitial, and no retry behind the player's back";
  EXPECT_EQ(game->Level(), 6);
}

TEST_F(LoseSceneTest, ASkipWithTheVideoCutShortLeavesTheScreenAsItWas) {
  engine::PlayerPrefs::SetInt("GAME_GEM", 10);
  StartAdsWithFreeInterstitials();
  network->SetSpec({.latency = 0.2, .duration = 1.0, .reward = engine::AdRewardMode::No});
  Lose(4);
  StepFrames(1);
  ASSERT_TRUE(Click(lose->btnSkip));
  // Closed after 1 s; the ads manager waits up to 1 s more for a late reward.
  AdvanceSeconds(1.9);
  EXPECT_FALSE(lose->btnSkip->IsInteractable());
  AdvanceSeconds(0.3);
  EXPECT_TRUE(lose->btnSkip->IsInteractable());
  EXPECT_EQ(state(), GameState::LOSE);
  EXPECT_EQ(game->Level(), 0);
  EXPECT_EQ(game->Gem(), 10);
  EXPECT_TRUE(overlay().gameObject().activeSelf());
  ASSERT_TRUE(Click(lose->btnRetryLevel)) << "the retry still works";
  EXPECT_EQ(state(), GameState::READY);
}

TEST_F(LoseSceneTest, WithoutAVideoTheSkipOpensTheNoticeAndNothingElse) {
  Lose(4);
  StepFrames(1);
  ASSERT_FALSE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  ASSERT_TRUE(Click(lose->btnSkip));
  EXPECT_TRUE(noAds->container->gameObject().activeSelf());
  EXPECT_TRUE(lose->btnSkip->IsInteractable());
  EXPECT_EQ(state(), GameState::LOSE);
}

TEST_F(LoseSceneTest, ALevelLoadedOverTheOverlayClosesItAndItsRetryIsSpent) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 2);
  Lose(4);
  AdvanceSeconds(0.6);
  ASSERT_TRUE(Shown(lose->btnRetryLevel));
  // Something else moves on while the overlay is up (a skip video from the level before).
  game->NextLevel();
  ASSERT_EQ(state(), GameState::READY);
  AdvanceSeconds(0.6);
  EXPECT_FALSE(overlay().gameObject().activeSelf()) << "READY starts with no lose overlay";
  EXPECT_EQ(overlay().alpha(), 0.0f);
  test::TraceCapture trace;
  lose->HandleOnButton_RetryLevelClick();  // a press that was already on its way
  EXPECT_TRUE(trace.Events("level").empty()) << "the spent retry reloads nothing";
  EXPECT_EQ(game->Level(), 3);
  EXPECT_EQ(state(), GameState::READY);
}

class LoseSceneDevelopmentTest : public LoseSceneTest {
 protected:
  LoseSceneDevelopmentTest() { devMode = Qivo::DevelopmentMode::DEVELOPMENT; }
};

TEST_F(LoseSceneDevelopmentTest, ADevelopmentBuildHidesTheSkipButton) {
  Lose(1);
  StepFrames(1);
  EXPECT_FALSE(Shown(lose->btnSkip));
  EXPECT_TRUE(Shown(lose->btnRetryLevel));
}

TEST_F(LoseSceneTest, ALayoutWithoutTheRetryButtonRetriesByItselfNextFrame) {
  lose->btnRetryLevel = nullptr;
  Lose(4);
  EXPECT_EQ(state(), GameState::LOSE) << "never from inside the state change";
  StepFrames(1);
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_TRUE(log.Contains("no retry button in this scene"));
}

}  // namespace
