#pragma once
// GameController: the spine of the game. It owns the game state machine, the current level's
// score and the player's persisted progress (level, gems, chest keys, offer counters), loads
// levels through the LevelController, starts and ends them, asks the service facade for banners
// and interstitials between levels and drives the screens.
//
// The persisted properties read the preference store on every get and write it on every set;
// each set also updates what shows the value (the level text, the gem counters, the keys).

#include "game/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace Qivo {

class LevelController;
class PlayerController;
class GameScene;
class StartScene;
class WinScene;
class LoseScene;
class CameraController;
class ChestTreasureController;
class SecondChancesScene;

class GameController : public engine::Singleton<GameController> {
 public:
  static constexpr std::string_view kLevelKey = "GAME_LEVEL";
  static constexpr std::string_view kGemKey = "GAME_GEM";
  static constexpr std::string_view kBestScoreKey = "GAME_BEST_SCORE";
  static constexpr std::string_view kChestKeysKey = "GAME_CHEST_KEYS";
  static constexpr std::string_view kTrackUnlockShopItemKey =
      "GAME_TRACK_LEVELS_PLAYED_TO_SHOW_UNLOCK_SHOP_ITEM";
  static constexpr std::string_view kTrackOneTimeOfferKey =
      "GAME_TRACK_LEVELS_PLAYED_TO_SHOW_ONE_TIME_OFFER";

  // The current state; NONE until the services report the game ready. A new controller starts
  // it at NONE again.
  inline static Qivo::GameState GameState = Qivo::GameState::NONE;
  // Raised with the balance on every write of Gem, also when the value does not change.
  inline static engine::Event<int> OnGemChanged;

  // The scene's components, set by the scene builder.
  engine::Ref<Qivo::LevelController> LevelController;
  engine::Ref<Qivo::PlayerController> PlayerController;
  engine::Ref<Qivo::GameScene> GameScene;
  engine::Ref<Qivo::StartScene> StartScene;
  engine::Ref<Qivo::WinScene> WinScene;
  engine::Ref<Qivo::LoseScene> LoseScene;
  engine::Ref<Qivo::CameraController> CameraController;
  engine::Ref<Qivo::ChestTreasureController> ChestTreasureController;
  engine::Ref<Qivo::SecondChancesScene> SecondChancesScene;
  // The game's UI canvas; the car town hides it while it runs.
  engine::Ref<engine::GameObject> GameUICanvas;

  // The current level's score (not persisted).
  int Score() const { return score_; }
  void SetScore(int value);

  int Level() const;
  void SetLevel(int value);
  int Gem() const;
  void SetGem(int value);
  int ChestTreasureKeys() const;
  void SetChestTreasureKeys(int value);
  int TrackLevelShowUnlockShopItem() const;
  void SetTrackLevelShowUnlockShopItem(int value);
  int TrackLevelShowOneTimeOffer() const;
  void SetTrackLevelShowOneTimeOffer(int value);
  // The highest score a won level ended on (written on entering WIN when the score beats it).
  int BestScore() const;
  void SetBestScore(int value);

  // Handler of the services' game-ready event: READY, then the banner.
  void SetupFinishedAndStartGame();
  void SetState(Qivo::GameState state);

  // Guarded transitions: READY -> PLAY, PLAY -> WIN, PLAY -> LOSE; otherwise nothing.
  void StartGame();
  void WinGame();
  void LoseGame();

  // The completions handed to the win and lose screens (and the in-game reset button): from the
  // remotely tuned level on they go through an interstitial first.
  void NextLevelWithAds();
  void ReplayLevelWithAds();
  // Load the next or the same level at once, from any state, ending in READY.
  void NextLevel();
  void ReplayLevel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int score_ = 0;
  engine::EventToken readySubscription_ = 0;
};

}  // namespace Qivo
