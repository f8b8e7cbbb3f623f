#pragma once
// GameScene: the overlay shown while a level is ready or being played: the level number, the
// best score, the gem icon that pulses when a gem is picked up, two slots for the cheer texts a
// cleared group of obstacles shows, the reset button (replay, with an interstitial when due),
// the skip button (the next level for a watched rewarded video) and the car town's button. The
// flow controller sets the level text and the buttons' visibility on every state change; the
// level pieces ask for the cheers and the gem pulse.
//
// Scene builders set the fields before the component wakes (inside a World batch or a
// template); any may be left unset, and what is unset is skipped:
// - `txtPerfect1`, `txtPerfect2`: the two cheer slots, placed where a cheer comes to rest.
// - `txtBest`, `txtLevel`: the best score and "LEVEL n".
// - `btnResetLevel`, `btnHint`, `btnSkip`, `btnMiniGame`: their presses are wired at creation.
// - `imgGem`: the gem icon; its local scale before the first frame is its resting scale.
// - `iconSmile`, `iconCry`: animators, each on its own object; the screen only hides them.
// - `gameProgress`: the two-bar widget, kept hidden by the level loop.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Qivo {

class GameProgress;

class GameScene : public engine::Component {
 public:
  // The screen set at creation (null before one woke or once it is destroyed).
  static GameScene* Instance();

  // Rewarded-video placements of the skip and hint buttons.
  static constexpr const char* kSkipPlacement = "SkipGameScene";
  static constexpr const char* kHintPlacement = "Hint";

  engine::Ref<engine::Text> txtPerfect1;
  engine::Ref<engine::Text> txtPerfect2;
  engine::Ref<engine::Text> txtBest;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Button> btnResetLevel;
  engine::Ref<engine::Button> btnHint;
  engine::Ref<engine::Button> btnSkip;
  engine::Ref<engine::Button> btnMiniGame;
  engine::Ref<engine::Image> imgGem;
  engine::Ref<engine::Animator> iconSmile;
  engine::Ref<engine::Animator> iconCry;
  engine::Ref<GameProgress> gameProgress;

  // "LEVEL " and the level plus one.
  void SetLevel(int currentLevel);
  void SetBestScore(int bestScore);
  void ShowButtonResetLevel(bool show);
  void ShowButtonSkip(bool show);
  // Hides the cheers (a running cheer still plays to its end), hides the hint button, makes
  // the skip button usable again, disables and hides both icons and hides the progress widget.
  // Run at creation and on every entry into READY.
  void Reset();
  // Shows a cheer in the first free of the two slots; dropped when both are busy.
  void ShowPerfect(const std::string& text);
  // Pulses the gem icon and leaves it at exactly its recorded scale.
  void ShakeGem();
  // Straight through to the progress widget.
  void SetPlayerGameProgress(float progress, float max);
  void SetBotGameProgress(float progress, float max);

  // Plays "button", then replays the level (with an interstitial when due).
  void HandleOnButton_ResetLevelClick();
  // Plays "button"; with no rewarded video ready opens the no-video notice, otherwise locks the
  // button and plays the "SkipGameScene" video: a watched one loads the next level at once.
  void HandleOnButton_SkipClick();
  // Plays "button", plays the "Hint" video (it grants nothing) and hides the hint button.
  void HandleOnButton_HintClick();
  // Plays "button". The car town is not part of this build: its button stays hidden, and a
  // press that gets here anyway only logs that the town is not available.
  void HandleOnButton_MiniGameClick();

  void Awake() override;
  void Start() override;
  // A cheer cut short by the overlay going inactive is put back in its place.
  void OnDisable() override;

 private:
  engine::Routine CheerRoutine(engine::Ref<engine::Text> text, int slot);
  void PutCheerBack(int slot);

  // Which cheer animation holds each slot (0 = free). Reset forgets them; each running cheer
  // still frees its slot when it ends, even one a newer cheer has taken since.
  int slotOwner_[2] = {0, 0};
  int nextCheer_ = 0;
  // Cheer animations moving each slot's text, forgotten ones included, and the text's place
  // as the first of them found it: a cheer started while a forgotten one still moves the text
  // must not take the moved place for home.
  int cheersRunning_[2] = {0, 0};
  glm::vec2 cheerHome_[2] = {glm::vec2(0.0f), glm::vec2(0.0f)};
  glm::vec3 gemScale_{1.0f};
};

}  // namespace Qivo
