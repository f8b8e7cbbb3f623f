#pragma once
// The layouts of the game's screens on the 1080 x 1920 reference canvas: each call builds one
// screen (its behaviour's object tree, wired) under the game's UI canvas and gives it the game's
// look. The scene builder calls them in drawing order, lowest first.

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace Qivo {

class FeedbackPopupManager;
class GameController;
class GameScene;
class LoseScene;
class NoAdsPanel;
class PopupController;
class RatePopup;
class SecondChancesScene;
class StartScene;
class Toast;
class WinScene;

namespace layout {

// The in-game overlay, with what the reward flights need from it.
struct Hud {
  GameScene* scene = nullptr;
  engine::GameObject* gemIcon = nullptr;     // where reward coins land
  engine::Text* gemCounter = nullptr;        // the balance that runs up
  engine::GameObject* keyCounter = nullptr;  // hidden until the treasure room counts keys
  engine::Text* keyText = nullptr;
};

// The tinted backdrop behind the level (its own canvas, drawn before the camera's view, which
// then clears depth only).
void BuildBackdrop(engine::Camera& camera);
Hud BuildHud(engine::GameObject& canvas);
StartScene& BuildStartScreen(engine::GameObject& canvas);
// The celebration: confetti bursting up in front of the camera, in four colours.
engine::ParticleSystem& BuildCelebration(engine::Camera& camera);
WinScene& BuildWinScreen(engine::GameObject& canvas, const Hud& hud,
                         engine::ParticleSystem* celebration);
LoseScene& BuildLoseScreen(engine::GameObject& canvas);
SecondChancesScene& BuildSecondChance(engine::GameObject& canvas);
NoAdsPanel& BuildNoVideoNotice(engine::GameObject& canvas);
// The short note a rewarded video that gave nothing leaves, over everything, taking no taps.
Toast& BuildToast(engine::GameObject& canvas);
PopupController& BuildMessagePopup(engine::GameObject& canvas);
RatePopup& BuildRatePopup(engine::GameObject& canvas);
FeedbackPopupManager& BuildFeedbackPopup(engine::GameObject& canvas);

}  // namespace layout
}  // namespace Qivo
