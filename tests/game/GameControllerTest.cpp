// The game flow controller on the wired level loop: start-up from the stored progress, the state
// machine and its screens, the guarded transitions, the next and replay paths with and without
// the interstitial, and the trace of states, scores and gems.

#include "support/GameTest.h"

#include "meta/ShopManager.h"
#include "platform/sdk/TestMediationNetwork.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GameState;

// The tuned-level test counts this log line to tell whether an interstitial was asked for, so it
// has to match the ads manager's text exactly. If the message were reworded, the count would drop
// to 0 and only the cases from level 3 up would fail.
constexpr std::string_view kNoInterstitialUnit = "No registered interstitial ad unit.";

// Base of the plain tests and of the parameterized suites below. Recording gems is opt-in: a test
// that never calls WatchGems leaves the list empty and has nothing to unsubscribe.
class GameControllerTest : public test::LevelLoopTest {
 protected:
  // The event is static and outlives the test, while its handler holds a pointer to this fixture.
  // The subscription therefore has to go before the fixture does; a token of 0 means WatchGems was
  // never called.
  void TearDown() override {
    if (gemToken_) GameController::OnGemChanged.Unsubscribe(gemToken_);
    LevelLoopTest::TearDown();
  }
  // Records every OnGemChanged from now on.
  void WatchGems() {
    // Where a test calls this decides what it sees: before StartLoop the list includes the
    // start-up write, after it only later changes. Call it once per test, because a second call
    // would overwrite the token of the first and TearDown could no longer remove that one.
    gemToken_ = GameController::OnGemChanged.Subscribe([this](int v) { gems.push_back(v); });
  }
  // Cuts `count` breakable obstacles with the knife's blade, as its trigger would report them.
  void Burst(int count) {
    // The cut handler is called directly, so no flight or physics contact is needed. Every
    // obstacle gets its own name, and each one adds a point: seven cuts take the score through 1,
    // 2 and so on up to 7.
    for (int i = 0; i < count; ++i)
      knife->HandleOn_CutTriggerEnter(Breakable("Obstacle" + std::to_string(i), {0, 9, 0}));
  }

  std::vector<int> gems;

 private:
  engine::EventToken gemToken_ = 0;
};

// Nothing is stored here, so every value comes from its default. The trace and the gem recorder
// start before the loop, so the exact lists below also prove that start-up loads one level and
// writes the gems once.
TEST_F(GameControllerTest, FirstLaunchStartsAtLevelZeroAndWaitsInNoneForTheServices) {
  test::TraceCapture trace;
  WatchGems();
  StartLoop();

  EXPECT_EQ(game->Level(), 0);
  EXPECT_EQ(game->Gem(), 0);
  EXPECT_EQ(game->ChestTreasureKeys(), 0);
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), 0);
  EXPECT_EQ(game->TrackLevelShowOneTimeOffer(), 0);
  // The start-up writes the values back, which is what fills every display.
  EXPECT_EQ(Pref("GAME_LEVEL"), 0);
  EXPECT_EQ(Pref("GAME_GEM"), 0);
  EXPECT_EQ(Pref("GAME_CHEST_KEYS"), 0);
  EXPECT_EQ(gems, std::vector<int>{0});
  // Levels are stored from zero and shown from one, so stored level 0 reads as 1, just as 41 reads
  // as 42 in the stored-progress test.
  EXPECT_EQ(screen->txtLevel->text(), "LEVEL 1");
  EXPECT_EQ(start->txtLevel->text(), "LEVEL 1");
  EXPECT_EQ(levels->loadedTemplate(), 0);
  // These two are assertions because the tap check depends on them: if the knife were not ready or
  // not at rest, a tap that does nothing would prove nothing about the missing services.
  ASSERT_TRUE(knife->isPlayerReady());
  ASSERT_TRUE(body().isKinematic()) << "the knife should rest in the level's plank";

  // Before the services are ready a tap neither starts the level nor launches the knife.
  Tap();
  StepFrames(5);
  EXPECT_EQ(state(), GameState::NONE);
  EXPECT_TRUE(body().isKinematic());
  EXPECT_FALSE(start->isShown());
  EXPECT_FALSE(Qivo::QivoAds::BannerShouldShow());

  // This is the step that leaves NONE. The same tap that was ignored above would now be accepted,
  // as StartGame works only from READY.
  RaiseGameReady();
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_TRUE(start->isShown());
  EXPECT_EQ(start->shownLevel(), 0);
  EXPECT_TRUE(Qivo::QivoAds::BannerShouldShow()) << "the banner is asked for";
  EXPECT_FALSE(screen->btnResetLevel->gameObject().activeSelf());
  EXPECT_TRUE(screen->btnSkip->gameObject().activeSelf());

  EXPECT_EQ(trace.Events("level"),
            std::vector<std::string>{R"({"ev":"level","id":0,"template":0})"});
  EXPECT_EQ(trace.Events("gem"), std::vector<std::string>{R"({"ev":"gem","value":0})"});
  // READY is the only line, so the wait in NONE leaves no trace of its own.
  EXPECT_EQ(trace.Events("state"), std::vector<std::string>{R"({"ev":"state","state":"READY"})"});
}

// Both cases store two keys. The display shows them only with the chest room on; with it off it is
// expected to show 0, although the stored value is the same.
struct StoredCase {
  bool chestRoom;
  int shownKeys;
};
std::ostream& operator<<(std::ostream& out, const StoredCase& c) {
  return out << (c.chestRoom ? "chest room on" : "chest room off");
}
class GameControllerStoredTest : public GameControllerTest,
                                 public ::testing::WithParamInterface<StoredCase> {};

// The values have to be stored before BuildLoop, since start-up is what reads them and passes them
// on to the displays.
TEST_P(GameControllerStoredTest, StoredProgressReachesItsDisplaysAtStartUp) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 41);
  engine::PlayerPrefs::SetInt("GAME_GEM", 250);
  engine::PlayerPrefs::SetInt("GAME_CHEST_KEYS", 2);
  engine::PlayerPrefs::SetInt("GAME_BEST_SCORE", 9);
  WatchGems();
  BuildLoop(false, GetParam().chestRoom);
  StepFrames(2);
  EXPECT_EQ(screen->txtLevel->text(), "LEVEL 42");
  EXPECT_EQ(start->shownLevel(), 41);
  EXPECT_EQ(gems, std::vector<int>{250});
  EXPECT_EQ(chest->shownKeys(), GetParam().shownKeys);
  // The steps are 41, 31, 21, 11 and 1, so a high level reuses an early template while the label
  // still shows its real number.
  EXPECT_EQ(levels->loadedTemplate(), 1) << "41 steps back ten at a time to template 1";
  EXPECT_EQ(game->BestScore(), 9);
  EXPECT_EQ(screen->txtBest->text(), "9") << "the stored best is shown from the start";
}

INSTANTIATE_TEST_SUITE_P(ChestRoom, GameControllerStoredTest,
                         ::testing::Values(StoredCase{true, 2}, StoredCase{false, 0}));

// A stored -1 must not survive start-up, and a -1 set while the game runs must come out of
// NextLevel as 0 too. In that second step both counters go up by one: -1 becomes 0 and 4 becomes
// 5, so the two are counted independently.
TEST_F(GameControllerTest, ACounterStoredAsMinusOneIsZeroAfterStartUpAndAfterTheNextLevel) {
  engine::PlayerPrefs::SetInt("GAME_TRACK_LEVELS_PLAYED_TO_SHOW_UNLOCK_SHOP_ITEM", -1);
  engine::PlayerPrefs::SetInt("GAME_TRACK_LEVELS_PLAYED_TO_SHOW_ONE_TIME_OFFER", -1);
  StartLoop();
  EXPECT_EQ(Pref("GAME_TRACK_LEVELS_PLAYED_TO_SHOW_UNLOCK_SHOP_ITEM"), 0);
  EXPECT_EQ(Pref("GAME_TRACK_LEVELS_PLAYED_TO_SHOW_ONE_TIME_OFFER"), 0);

  // The win screen restarts a count after its offer; the other one keeps counting.
  game->SetTrackLevelShowUnlockShopItem(-1);
  game->SetTrackLevelShowOneTimeOffer(4);
  game->NextLevel();
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), 0);
  EXPECT_EQ(game->TrackLevelShowOneTimeOffer(), 5);
  EXPECT_EQ(game->Level(), 1);
}

// One row gives a state and what the player should see in it. The progression text is compared
// with the end of the recorded call, so whatever precedes it in the call does not matter; null
// means that no progression call may be made at all.
struct StateCase {
  GameState state;
  bool resetButton;
  bool skipButton;
  bool startShown;
  const char* progression;  // the analytics call SetState makes, or null
};
std::ostream& operator<<(std::ostream& out, const StateCase& c) {
  return out << Qivo::GameStateName(c.state);
}
class GameControllerStateTest : public GameControllerTest,
                                public ::testing::WithParamInterface<StateCase> {};

TEST_P(GameControllerStateTest, SetStateSetsTheButtonsAndTheScreensOfTheState) {
  const StateCase& c = GetParam();
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 3);
  engine::PlayerPrefs::SetInt("GAME_BEST_SCORE", 7);
  StartLoop();
  // The hint button and the camera are put out of place on purpose. Without this the READY checks
  // at the end would pass even if nothing had been reset.
  screen->btnHint->gameObject().SetActive(true);
  cameraRig->transform().SetPosition({4.0f, 4.0f, 4.0f});
  // Come from where the loop comes from: PLAY before everything but PLAY itself.
  if (c.state == GameState::PLAY)
    game->SetState(GameState::READY);
  else
    game->SetState(GameState::PLAY);
  // Start-up and the preparatory SetState may already have made calls, and entering PLAY records a
  // start. Clearing here leaves only what the state under test sends.
  analytics.calls.clear();

  game->SetState(c.state);
  EXPECT_EQ(state(), c.state);
  EXPECT_EQ(screen->btnResetLevel->gameObject().activeSelf(), c.resetButton);
  EXPECT_EQ(screen->btnSkip->gameObject().activeSelf(), c.skipButton);
  EXPECT_EQ(start->isShown(), c.startShown);
  const std::vector<std::string> calls = Calls("progression");
  if (c.progression) {
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(calls[0].size() - std::string(c.progression).size()), c.progression)
        << calls[0];
  } else {
    EXPECT_TRUE(calls.empty());
  }
  // Only READY is checked for the reset of the hint button and camera; the other rows make no
  // statement about them.
  if (c.state == GameState::READY) {
    EXPECT_FALSE(screen->btnHint->gameObject().activeSelf()) << "the in-game screen was reset";
    EXPECT_EQ(cameraRig->transform().position(), glm::vec3(0.0f, 0.5f, 0.0f)) << "camera reset";
  }
}

// Stored level 3 appears padded as 00003. The score in the WIN and LOSE rows is the stored best of
// 7, not the current score, which this test never sets.
INSTANTIATE_TEST_SUITE_P(
    States, GameControllerStateTest,
    ::testing::Values(StateCase{GameState::READY, false, true, true, nullptr},
                      StateCase{GameState::PLAY, true, true, false, "start 0.1.0 00003"},
                      StateCase{GameState::WIN, false, false, false, "complete 00003 score 7"},
                      StateCase{GameState::LOSE, false, false, false, "fail 00003 score 7"},
                      StateCase{GameState::ANIMATE, false, false, false, nullptr}));

// The values index the name table in the printer below, so a new transition needs its name added
// at the same position there.
enum class Transition { StartGame, WinGame, LoseGame };
// A row whose two states are equal stands for a refused transition, and the test picks its checks
// by that comparison.
struct GuardCase {
  GameState from;
  Transition transition;
  GameState to;
};
std::ostream& operator<<(std::ostream& out, const GuardCase& c) {
  static constexpr const char* kNames[] = {"StartGame", "WinGame", "LoseGame"};
  return out << kNames[static_cast<int>(c.transition)] << " in " << Qivo::GameStateName(c.from);
}
class GameControllerGuardTest : public GameControllerTest,
                                public ::testing::WithParamInterface<GuardCase> {};

// SetState has no guard of its own and can put the controller in any starting state, which is how
// the refused cases are reached. The calls are cleared and the trace is opened only afterwards, so
// the preparation is not counted as part of the transition.
TEST_P(GameControllerGuardTest, TransitionsHappenOnlyFromTheirOwnState) {
  const GuardCase& c = GetParam();
  StartLoop();
  game->SetState(c.from);
  analytics.calls.clear();
  test::TraceCapture trace;
  switch (c.transition) {
    case Transition::StartGame:
      game->StartGame();
      break;
    case Transition::WinGame:
      game->WinGame();
      break;
    case Transition::LoseGame:
      game->LoseGame();
      break;
  }
  EXPECT_EQ(state(), c.to);
  if (c.to == c.from) {
    // An unchanged state alone would not be enough: entering the same state again would also end
    // there, but it would leave a trace line and perhaps an analytics call.
    EXPECT_TRUE(trace.Events("state").empty()) << "a refused transition changes nothing";
    EXPECT_TRUE(analytics.calls.empty());
  } else {
    EXPECT_EQ(trace.Events("state").size(), 1u);
  }
}

constexpr auto kStart = Transition::StartGame;
constexpr auto kWin = Transition::WinGame;
constexpr auto kLose = Transition::LoseGame;
// Each transition has one row where it is allowed and at least two where it is refused. The row
// from PLAY to PLAY covers a second start of a level already running.
INSTANTIATE_TEST_SUITE_P(Guards, GameControllerGuardTest,
                         ::testing::Values(GuardCase{GameState::READY, kStart, GameState::PLAY},
                                           GuardCase{GameState::NONE, kStart, GameState::NONE},
                                           GuardCase{GameState::PLAY, kStart, GameState::PLAY},
                                           GuardCase{GameState::WIN, kStart, GameState::WIN},
                                           GuardCase{GameState::PLAY, kWin, GameState::WIN},
                                           GuardCase{GameState::READY, kWin, GameState::READY},
                                           GuardCase{GameState::LOSE, kWin, GameState::LOSE},
                                           GuardCase{GameState::PLAY, kLose, GameState::LOSE},
                                           GuardCase{GameState::WIN, kLose, GameState::WIN},
                                           GuardCase{GameState::NONE, kLose, GameState::NONE}));

// With the first interstitial level tuned to 3 and no ad placements yet, a request shows up as
// the ads manager's refusal (and completes at once).
class GameControllerInterstitialTest : public GameControllerTest,
                                       public ::testing::WithParamInterface<int> {};

// The level being left decides, not the one coming next. At level 2 the win moves on to level 3
// without a request, while at level 3 both the replay and the next level ask, giving counts of 1
// and then 2.
TEST_P(GameControllerInterstitialTest, OnlyLevelsFromTheTunedOneOnAskForAnInterstitial) {
  const int level = GetParam();
  // The tuned value has to be in place before the loop starts. The assertion below confirms that
  // it was taken over, since otherwise the expected counts would rest on another threshold.
  analytics.values["fs_after_lv"] = "3";
  engine::PlayerPrefs::SetInt("GAME_LEVEL", level);
  StartLoop();
  ASSERT_EQ(Qivo::QivoABTest::InterstitialAfterLevel(), 3);
  const int asked = level >= 3 ? 1 : 0;

  game->SetState(GameState::LOSE);
  game->ReplayLevelWithAds();
  EXPECT_EQ(Logged("QivoAds", kNoInterstitialUnit), asked);
  EXPECT_EQ(game->Level(), level);
  EXPECT_EQ(state(), GameState::READY);

  game->SetState(GameState::WIN);
  game->NextLevelWithAds();
  EXPECT_EQ(Logged("QivoAds", kNoInterstitialUnit), 2 * asked);
  EXPECT_EQ(game->Level(), level + 1);
  EXPECT_EQ(state(), GameState::READY);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameControllerInterstitialTest,
                         ::testing::Values(0, 1, 2, 3, 4, 7));

// Here an ad really plays, so the change of level can be seen to wait for it. The win path and the
// replay path are run one after the other at levels 3 and 4, both high enough to ask.
TEST_F(GameControllerTest, FromTheTunedLevelOnTheLevelChangesOnlyWhenTheInterstitialCloses) {
  analytics.values["fs_after_lv"] = "3";
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 3);
  engine::TestMediationNetwork::Install(world, {.latency = 0.2, .duration = 1.0});
  StartLoop();
  Qivo::QivoAds::Init(true);
  // Interstitials wait 5 s from the start of the run; then every request may show one.
  AdvanceSeconds(5.0);
  ASSERT_TRUE(Qivo::QivoAds::IsInterstitialAvailable());
  Qivo::QivoAds::SetInterstitialAdsDisplayConditions(0, 0, 0);
  RaiseGameReady();

  game->SetState(GameState::PLAY);
  game->SetState(GameState::WIN);
  game->NextLevelWithAds();
  EXPECT_EQ(Qivo::QivoAds::ShowingInterstitialPlacement, "NextLevel");
  // Half a second is still inside the ad, which lasts one second. The further second brings the
  // total to 1.5 s, past its end, so the level may change only between these two checks.
  AdvanceSeconds(0.5);
  EXPECT_EQ(game->Level(), 3) << "the level waits for the ad";
  EXPECT_EQ(state(), GameState::WIN);
  AdvanceSeconds(1.0);
  EXPECT_EQ(game->Level(), 4);
  EXPECT_EQ(state(), GameState::READY);

  AdvanceSeconds(0.5);  // the next interstitial loads
  ASSERT_TRUE(Qivo::QivoAds::IsInterstitialAvailable());
  game->SetState(GameState::PLAY);
  game->SetState(GameState::LOSE);
  game->ReplayLevelWithAds();
  EXPECT_EQ(Qivo::QivoAds::ShowingInterstitialPlacement, "ReplayLevel");
  AdvanceSeconds(0.5);
  EXPECT_EQ(state(), GameState::LOSE);
  AdvanceSeconds(1.0);
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 4);
  // The full list also proves that each request showed exactly one ad, under its own placement
  // name and in this order.
  EXPECT_EQ(Calls("ad show"), (std::vector<std::string>{"ad show interstitial none NextLevel",
                                                        "ad show interstitial none ReplayLevel"}));
}

// Seven bursts times goal 5 make 35, and with the 10 stored gems the balance becomes 45. The trace
// and the recorder start after the level has begun, so the lists hold only the win and the load
// that follows.
TEST_F(GameControllerTest, WinningAfterSevenBurstsIntoGoalFivePaysThirtyFiveGemsOnTheNextLevel) {
  engine::PlayerPrefs::SetInt("GAME_GEM", 10);
  StartLoop(/*withEndScreens=*/true);
  RaiseGameReady();
  Tap();
  ASSERT_EQ(state(), GameState::PLAY);
  test::TraceCapture trace;
  WatchGems();
  StepFrames(15);  // past the 0.2 s in which wood does not hold the knife

  Burst(7);
  knife->HandleOn_CutTriggerEnter(Piece("5", "Goal", {0, 9, 0}));
  EXPECT_EQ(game->Score(), 35);
  EXPECT_EQ(game->Gem(), 10) << "gems are paid when the next level loads";
  AdvanceSeconds(0.7);
  // WIN, then the interim win screen closes and the next level is loaded.
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 1);
  EXPECT_EQ(game->Gem(), 45);
  EXPECT_EQ(gems, std::vector<int>{45});
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(levels->loadedTemplate(), 1);

  EXPECT_EQ(trace.Events("state"), (std::vector<std::string>{R"({"ev":"state","state":"WIN"})",
                                                             R"({"ev":"state","state":"READY"})"}));
  std::vector<std::string> scores;
  // The bursts count up to 7, the goal multiplies that to 35, and loading the next level resets it
  // to 0. The gems must be paid before that reset, or the 35 would be lost.
  for (int v : {1, 2, 3, 4, 5, 6, 7, 35, 0})
    scores.push_back(R"({"ev":"score","value":)" + std::to_string(v) + "}");
  EXPECT_EQ(trace.Events("score"), scores);
  EXPECT_EQ(trace.Events("gem"), std::vector<std::string>{R"({"ev":"gem","value":45})"});
}

// The stored best is 20. A win with 12 leaves it, a win with 35 raises it, a loss with 50 is
// ignored, and a win with 30 stays below it.
TEST_F(GameControllerTest, TheBestIsTheHighestWonScoreAndTheAnalyticsKeepTheirOwnHighScore) {
  engine::PlayerPrefs::SetInt("GAME_BEST_SCORE", 20);
  StartLoop();
  RaiseGameReady();
  struct Round {
    int score;
    bool won;
    int best;
  };
  // Beaten by a win, not by a lower win nor by a lost level's score.
  for (const Round& round :
       {Round{12, true, 20}, Round{35, true, 35}, Round{50, false, 35}, Round{30, true, 35}}) {
    SCOPED_TRACE(round.score);
    // StartGame works only from READY, so each round depends on the ReplayLevel call that ends the
    // one before. Without that call the start and the win or loss after it would be refused.
    game->StartGame();
    game->SetScore(round.score);
    if (round.won)
      game->WinGame();
    else
      game->LoseGame();
    EXPECT_EQ(game->BestScore(), round.best);
    EXPECT_EQ(Pref("GAME_BEST_SCORE"), round.best);
    EXPECT_EQ(screen->txtBest->text(), std::to_string(round.best));
    // The level end reports the best as it stands, and the analytics store what they are told.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("QivoSauce_HighScore", 0.0f),
                    static_cast<float>(round.best));
    game->ReplayLevel();
  }
}

// Losing pays nothing: the four points are dropped, the 10 gems stay, and level 2 is loaded again.
// LOSE can be seen only before the next frame, because the interim screen retries in that frame.
TEST_F(GameControllerTest, LosingAfterFourBurstsAndRetryingReplaysTheLevelFromZero) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 2);
  engine::PlayerPrefs::SetInt("GAME_GEM", 10);
  StartLoop(/*withEndScreens=*/true);
  RaiseGameReady();
  Tap();
  StepFrames(15);
  Burst(4);
  EXPECT_EQ(game->Score(), 4);
  knife->HandleOn_CutTriggerEnter(Piece("Saw", "DieObstacle", {0, 9, 0}));
  EXPECT_EQ(state(), GameState::LOSE);
  StepFrames(1);  // the interim lose screen retries at once
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->Gem(), 10);
  EXPECT_EQ(levels->loadedTemplate(), 2);
}

// Writing an equal value must not be skipped. First launch relies on it: zero is written over zero
// there, and the listeners still have to hear of it.
TEST_F(GameControllerTest, WritingGemWithItsOwnValueStillRaisesOnGemChanged) {
  StartLoop();
  test::TraceCapture trace;
  WatchGems();
  game->SetGem(30);
  game->SetGem(game->Gem());
  game->SetGem(game->Gem());
  EXPECT_EQ(gems, (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(trace.Events("gem").size(), 3u);
  EXPECT_EQ(Pref("GAME_GEM"), 30);
}

// The move takes two steps: right after NextLevel the knife is at its origin and not ready, and
// one frame later it rests at the start height of the new level, 1.1, with the camera at the same
// height.
TEST_F(GameControllerTest, NextLevelPutsTheKnifeAtItsStartXAndTheNewStartHeight) {
  StartLoop();
  RaiseGameReady();
  Tap();
  StepFrames(20);  // in flight, somewhere ahead
  game->NextLevel();
  EXPECT_FALSE(knife->isPlayerReady());
  EXPECT_EQ(knife->transform().position(), kKnifeOrigin) << "Reset runs after the load";
  StepFrames(1);  // the load's zero-length tweens complete
  EXPECT_TRUE(knife->isPlayerReady());
  // Reset clears the flight's spin, so the knife drops straight: nothing swings it aside.
  const glm::vec3 at = knife->transform().position();
  EXPECT_FLOAT_EQ(at.x, kKnifeOrigin.x);
  EXPECT_FLOAT_EQ(at.y, 1.1f);
  EXPECT_FLOAT_EQ(at.z, kKnifeOrigin.z);
  EXPECT_FLOAT_EQ(cameraRig->transform().position().y, 1.1f);
  EXPECT_EQ(state(), GameState::READY);
}

TEST_F(GameControllerTest, AShopItemPickedInReadyReloadsTheLevelAndStaysReady) {
  engine::PlayerPrefs::SetInt("GAME_LEVEL", 4);
  StartLoop();
  RaiseGameReady();
  // This reference turns false once its object is destroyed, which is how the test sees that the
  // old level has gone. It is checked only after a frame has passed.
  const engine::Ref<Qivo::LevelMission> before = levels->lv;
  test::TraceCapture trace;
  Qivo::ShopManager::Instance()->OnShopItemSelected.Invoke(2);
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_TRUE(start->isShown());
  StepFrames(1);
  EXPECT_FALSE(before) << "the old level is gone";
  ASSERT_TRUE(levels->lv);
  // A single child shows that the new level replaced the old one instead of being added beside it.
  EXPECT_EQ(levels->gameObject().childCount(), 1u);
  EXPECT_EQ(trace.Events("level"),
            std::vector<std::string>{R"({"ev":"level","id":4,"template":4})"});
  EXPECT_TRUE(trace.Events("state").empty());
}

}  // namespace
