/*
 * Moves the game from state to state and keeps the stored progress in step with the screens. Start
 * pushes the stored values to the displays and loads the level; the game-ready event then brings
 * READY, and StartGame, WinGame and LoseGame lead on through SetState, which does the screen and
 * analytics work of entering a state. The win and lose screens get callbacks that end in NextLevel
 * or ReplayLevel, which reload and return to READY. The score lives in memory until NextLevel adds
 * it to the stored gems.
 */
#include "game/GameController.h"

#include "game/CameraController.h"
#include "game/LevelController.h"
#include "game/PlayerController.h"
#include "meta/ChestTreasureController.h"
#include "platform/core/Saturating.h"
#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"
#include "services/QivoABTest.h"
#include "services/QivoBehaviour.h"
#include "services/QivoSauce.h"
#include "ui/GameScene.h"
#include "ui/LoseScene.h"
#include "ui/SecondChancesScene.h"
#include "ui/StartScene.h"
#include "ui/WinScene.h"

namespace Qivo {

using engine::PlayerPrefs;

void GameController::Awake() {
  // The state is static, so without this a value left by an earlier controller would carry over
  // into this one.
  GameState = Qivo::GameState::NONE;
  readySubscription_ =
      QivoBehaviour::OnGameReadyToPlay.Subscribe([this] { SetupFinishedAndStartGame(); });
}

void GameController::OnDestroy() {
  // The handler holds a bare pointer to this controller, so it has to be gone before the
  // controller is.
  QivoBehaviour::OnGameReadyToPlay.Unsubscribe(readySubscription_);
}

void GameController::Start() {
  // A key not yet stored reads as 0, so only a counter stored as -1 is rewritten here.
  if (TrackLevelShowUnlockShopItem() == -1) SetTrackLevelShowUnlockShopItem(0);
  if (TrackLevelShowOneTimeOffer() == -1) SetTrackLevelShowOneTimeOffer(0);
  if (QivoBehaviour::Config().EnableChestTreasure) SetChestTreasureKeys(ChestTreasureKeys());
  // Writing the stored values back fills the level text, the progress markers and every gem
  // counter.
  SetLevel(Level());
  SetGem(Gem());
  // Shown, not written back: the store holds the best until a won level beats it.
  if (GameScene) GameScene->SetBestScore(BestScore());
  // Loads without touching the state: the level is there, but StartGame does nothing until the
  // state is READY.
  if (LevelController) LevelController->LoadLevel(Level());
}

void GameController::SetScore(int value) {
  // An unchanged score returns early, so the trace records only real changes.
  if (value == score_) return;
  score_ = value;
  engine::trace::Emit("score", {{"value", value}});
}

int GameController::Level() const {
  return PlayerPrefs::GetInt(kLevelKey, 0);
}

void GameController::SetLevel(int value) {
  PlayerPrefs::SetInt(kLevelKey, value);
  if (GameScene) GameScene->SetLevel(value);
  if (StartScene) StartScene->ShowLevelProgress(true, value);
}

int GameController::Gem() const {
  return PlayerPrefs::GetInt(kGemKey, 0);
}

void GameController::SetGem(int value) {
  PlayerPrefs::SetInt(kGemKey, value);
  engine::trace::Emit("gem", {{"value", value}});
  if (OnGemChanged.HasSubscribers()) OnGemChanged.Invoke(value);
}

int GameController::ChestTreasureKeys() const {
  return PlayerPrefs::GetInt(kChestKeysKey, 0);
}

void GameController::SetChestTreasureKeys(int value) {
  PlayerPrefs::SetInt(kChestKeysKey, value);
  if (ChestTreasureController) ChestTreasureController->SetChestTreasureKeys(value);
}

int GameController::TrackLevelShowUnlockShopItem() const {
  return PlayerPrefs::GetInt(kTrackUnlockShopItemKey, 0);
}

void GameController::SetTrackLevelShowUnlockShopItem(int value) {
  PlayerPrefs::SetInt(kTrackUnlockShopItemKey, value);
}

int GameController::TrackLevelShowOneTimeOffer() const {
  return PlayerPrefs::GetInt(kTrackOneTimeOfferKey, 0);
}

void GameController::SetTrackLevelShowOneTimeOffer(int value) {
  PlayerPrefs::SetInt(kTrackOneTimeOfferKey, value);
}

int GameController::BestScore() const {
  return PlayerPrefs::GetInt(kBestScoreKey, 0);
}

void GameController::SetBestScore(int value) {
  // Overwrites without comparing; the check that the score is higher sits in the WIN case of
  // SetState.
  PlayerPrefs::SetInt(kBestScoreKey, value);
  if (GameScene) GameScene->SetBestScore(value);
}

void GameController::SetupFinishedAndStartGame() {
  SetState(Qivo::GameState::READY);
  QivoSauce::ShowBanner();
}

// Does not look at the current state: entering a state again repeats its screen and analytics
// work. Callers that need a guard go through StartGame, WinGame or LoseGame.
void GameController::SetState(Qivo::GameState state) {
  using enum Qivo::GameState;
  // Set before any screen is called, so code they run that reads GameState already sees the new
  // state.
  GameState = state;
  engine::trace::Emit("state", {{"state", std::string(GameStateName(state))}});
  if (GameScene) {
    GameScene->ShowButtonResetLevel(state == PLAY);
    GameScene->ShowButtonSkip(state == READY || state == PLAY);
  }
  switch (state) {
    case READY:
      // A level starts with none of the last one's screens left over it.
      if (WinScene) WinScene->Close();
      if (LoseScene) LoseScene->Close();
      if (SecondChancesScene) SecondChancesScene->Close();
      if (GameScene) GameScene->Reset();
      if (CameraController) CameraController->Reset();
      if (StartScene) StartScene->Show();
      break;
    case PLAY:
      if (StartScene) StartScene->Hide();
      QivoSauce::OnGameStarted(Level());
      break;
    case WIN:
      // The player's best is the highest score a won level ended on; the analytics are then
      // told the best as it stands.
      if (Score() > BestScore()) SetBestScore(Score());
      // The callback holds a Ref and tests it when run, since the screen may finish after the
      // controller is gone.
      if (WinScene)
        WinScene->Show([self = engine::Ref<GameController>(this)] {
          if (self) self->NextLevelWithAds();
        });
      // NextLevel is what raises the level, so ahead of it this names the level just won. The
      // figure sent is the best, not this run's score: a best of 40 and a score of 25 report 40, a
      // score of 55 reports 55.
      QivoSauce::OnGameFinished(Level(), true, static_cast<float>(BestScore()));
      break;
    case LOSE:
      if (LoseScene)
        LoseScene->Show([self = engine::Ref<GameController>(this)] {
          if (self) self->ReplayLevelWithAds();
        });
      // A lost run leaves the best alone even when its score is higher, so the stored best is
      // reported.
      QivoSauce::OnGameFinished(Level(), false, static_cast<float>(BestScore()));
      break;
    case NONE:
    case ANIMATE:
      break;
  }
}

void GameController::StartGame() {
  if (GameState == Qivo::GameState::READY) SetState(Qivo::GameState::PLAY);
}

void GameController::WinGame() {
  // Whichever end comes first counts: a win arriving after a loss finds LOSE and is dropped.
  if (GameState == Qivo::GameState::PLAY) SetState(Qivo::GameState::WIN);
}

void GameController::LoseGame() {
  if (GameState == Qivo::GameState::PLAY) SetState(Qivo::GameState::LOSE);
}

void GameController::NextLevelWithAds() {
  // Compares the level just finished, before it is raised. With a threshold of 3, levels 0 to 2 go
  // straight on and level 3 is the first to ask for an interstitial.
  if (Level() < QivoABTest::InterstitialAfterLevel()) {
    NextLevel();
    return;
  }
  const engine::Ref<GameController> self(this);
  QivoSauce::ShowInterstitial("NextLevel", [self] {
    if (self) self->NextLevel();
  });
}

void GameController::ReplayLevelWithAds() {
  if (Level() < QivoABTest::InterstitialAfterLevel()) {
    ReplayLevel();
    return;
  }
  const engine::Ref<GameController> self(this);
  QivoSauce::ShowInterstitial("ReplayLevel", [self] {
    if (self) self->ReplayLevel();
  });
}

void GameController::NextLevel() {
  // Stored values may sit at INT_MAX: they stay there rather than wrap.
  SetLevel(engine::SaturatingAdd(Level(), 1));
  SetTrackLevelShowUnlockShopItem(engine::SaturatingAdd(TrackLevelShowUnlockShopItem(), 1));
  SetTrackLevelShowOneTimeOffer(engine::SaturatingAdd(TrackLevelShowOneTimeOffer(), 1));
  // Has to come before the score is cleared, or there would be nothing to add: 120 gems and a
  // score of 15 make 135.
  SetGem(engine::SaturatingAdd(Gem(), score_));
  SetScore(0);
  // Level() is already the raised number here. Loading passes the player its new start height
  // through Init, so the player's Reset follows it.
  if (LevelController) LevelController->LoadLevel(Level());
  if (PlayerController) PlayerController->Reset();
  SetState(Qivo::GameState::READY);
}

void GameController::ReplayLevel() {
  // The score is dropped, not added to the gems; the level and the offer counters stay as they
  // are.
  SetScore(0);
  if (LevelController) LevelController->LoadLevel(Level());
  if (PlayerController) PlayerController->Reset();
  SetState(Qivo::GameState::READY);
}

}  // namespace Qivo
