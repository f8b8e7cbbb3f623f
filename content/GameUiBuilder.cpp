/*
 * Builds the screens under one canvas and stores references to the canvas and five of the screens
 * in the GameController. The controller's camera and chest references are read here, so they must
 * be set before the call. The HUD is built first because its parts are handed on to the chest
 * controller and the win screen.
 */
#include "content/GameUiBuilder.h"

#include "content/ui/ScreenLayouts.h"
#include "game/CameraController.h"
#include "game/GameController.h"
#include "meta/ChestTreasureController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/GameScene.h"
#include "ui/LoseScene.h"
#include "ui/SecondChancesScene.h"
#include "ui/StartScene.h"
#include "ui/WinScene.h"

namespace Qivo {

void BuildGameUi(GameController& game) {
  // Null when the controller or its camera is unset; the screens are still built, but without
  // backdrop or celebration.
  engine::Camera* camera = game.CameraController ? game.CameraController->myCamera.get() : nullptr;
  if (camera) layout::BuildBackdrop(*camera);

  engine::GameObject* root = engine::GameObject::Create("GameUICanvas");
  root->AddComponent<engine::Canvas>();
  game.GameUICanvas = engine::Ref<engine::GameObject>(root);

  // Children draw in order: the overlays first, the popups over them, the notice on top.
  const layout::Hud hud = layout::BuildHud(*root);
  game.GameScene = engine::Ref<GameScene>(hud.scene);
  // Without a chest controller the HUD is still built, but its key counter is handed to nobody.
  if (ChestTreasureController* room = game.ChestTreasureController.get()) {
    room->keyCounter = engine::Ref<engine::GameObject>(hud.keyCounter);
    room->txtKeys = engine::Ref<engine::Text>(hud.keyText);
  }
  game.StartScene = engine::Ref<StartScene>(&layout::BuildStartScreen(*root));
  game.LoseScene = engine::Ref<LoseScene>(&layout::BuildLoseScreen(*root));
  engine::ParticleSystem* celebration = camera ? &layout::BuildCelebration(*camera) : nullptr;
  game.WinScene = engine::Ref<WinScene>(&layout::BuildWinScreen(*root, hud, celebration));
  game.SecondChancesScene = engine::Ref<SecondChancesScene>(&layout::BuildSecondChance(*root));
  // The results of these last five builders are not kept, so the controller gets no reference to
  // them here.
  layout::BuildMessagePopup(*root);
  layout::BuildRatePopup(*root);
  layout::BuildFeedbackPopup(*root);
  layout::BuildNoVideoNotice(*root);
  layout::BuildToast(*root);
}

}  // namespace Qivo
