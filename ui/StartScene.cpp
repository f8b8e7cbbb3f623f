#include "ui/StartScene.h"

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/LevelProgress.h"

#include <string>

namespace Qivo {

namespace {
engine::Ref<StartScene> instance;
}  // namespace

StartScene* StartScene::Instance() {
  return instance.get();
}

void StartScene::Awake() {
  instance = engine::Ref<StartScene>(this);
  if (btnStart) {
    const engine::Ref<StartScene> self(this);
    btnStart->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_StartClick();
    });
  }
}

void StartScene::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void StartScene::HandleOnButton_StartClick() {
  // Hidden first: the level starts on this tap, and a second tap must not find the button.
  if (btnStart) btnStart->gameObject().SetActive(false);
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("button", false, 1.0f, 0.05f);
  GameController* game = GameController::Instance();
  game->StartGame();
  // A touch on the UI is no tap for the knife, but this button's is: it flips the knife as a tap
  // on the level does (whose second start is refused).
  if (game->PlayerController) game->PlayerController->TakeTap();
}

void StartScene::Show() {
  shown_ = true;
  if (container) container->SetActive(true);
  if (btnStart) btnStart->gameObject().SetActive(true);
}

void StartScene::Hide() {
  shown_ = false;
  if (container) container->SetActive(false);
}

void StartScene::ShowLevelProgress(bool shouldShow, int levelId) {
  level_ = levelId;
  if (levelProgress) {
    levelProgress->gameObject().SetActive(shouldShow);
    levelProgress->Show(levelId);
  }
  if (txtLevel) {
    txtLevel->gameObject().SetActive(shouldShow);
    txtLevel->SetText("LEVEL " + std::to_string(engine::SaturatingAdd(levelId, 1)));
  }
}

}  // namespace Qivo
