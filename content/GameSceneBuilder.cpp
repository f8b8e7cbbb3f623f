#include "content/GameSceneBuilder.h"

#include "content/Autoplayer.h"
#include "content/GameUiBuilder.h"
#include "content/KnifeBuilder.h"
#include "content/ui/UiKit.h"
#include "game/CameraController.h"
#include "game/CameraFollow.h"
#include "game/CameraFraming.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/PlayerController.h"
#include "game/SoundController.h"
#include "meta/ChestTreasureController.h"
#include "platform/app/CommandLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/sdk/GameAnalyticsObject.h"
#include "services/QivoBehaviour.h"
#include "ui/LoadingPanel.h"
#include "ui/TextAnimation.h"

namespace Qivo {

namespace {

// Where the knife rests before the level moves it to the level's start height.
constexpr float kKnifeStartX = 0.0f;
constexpr float kKnifeStartY = 0.35f;

std::vector<std::shared_ptr<engine::Material>> FruitPalette() {
  std::vector<std::shared_ptr<engine::Material>> palette;
  for (const uint32_t hex : {0xe84a3cu, 0xf39c12u, 0xf1c40fu, 0x7ccc3au, 0x9b59b6u, 0xff6f91u})
    palette.push_back(engine::Material::Create(kit::Rgb(hex), "fruit"));
  return palette;
}

engine::Camera& BuildCameraRig(PlayerController& knife) {
  // The focus is where the frame should be; the rig eases after it on x and y (never in depth),
  // and the focus eases the camera's distance so the knife, its arc and its landing all fit.
  engine::GameObject* focus = engine::GameObject::Create("CameraFocus");
  focus->transform().SetPosition({kKnifeStartX, kKnifeStartY, 0.0f});
  auto* framing = focus->AddComponent<CameraFraming>();
  framing->Knife = knife.rbBody;

  engine::GameObject* rig = engine::GameObject::Create("CameraRig");
  rig->transform().SetPosition({kKnifeStartX, kKnifeStartY, 0.0f});
  auto* follow = rig->AddComponent<CameraFollow>();
  follow->Target = engine::Ref<engine::GameObject>(focus);
  follow->Axis = {1.0f, 1.0f, 0.0f};
  follow->SmoothTime = 0.25f;

  engine::GameObject* eye = engine::GameObject::Create("Main Camera", rig);
  eye->SetTag("MainCamera");
  // A little from above, so the blocks show their tops; the framing sets the distance.
  eye->transform().SetEulerAngles({8.0f, 0.0f, 0.0f});
  eye->transform().SetLocalPosition(eye->transform().localRotation() * glm::vec3(0, 0, -9.0f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetFieldOfView(40.0f);
  camera->SetBackgroundColor(kit::Rgb(0x7fc8f8));
  framing->Eye = engine::Ref<engine::Camera>(camera);

  auto* controller = rig->AddComponent<CameraController>();
  controller->myCamera = engine::Ref<engine::Camera>(camera);
  return *camera;
}

}  // namespace

void BuildGameScene(engine::Scene&) {
  engine::World& world = engine::World::Current();
  world.BeginBatch();

  // The publisher services: their object moves to the persistent scene as it wakes and runs the
  // start-up chain before its first frame.
  auto* services = engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>();
  services->gameAnalyticsTemplate = engine::GameAnalyticsTemplate();

  engine::GameObject* sun = engine::GameObject::Create("Directional Light");
  sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<engine::Light>()->SetIntensity(1.0f);

  engine::GameObject::Create("SoundController")->AddComponent<SoundController>();

  PlayerController& knife = BuildKnife(kKnifeStartX, kKnifeStartY);
  engine::Camera& camera = BuildCameraRig(knife);

  engine::GameObject* levels = engine::GameObject::Create("LevelController");
  auto* levelController = levels->AddComponent<LevelController>();
  levelController->ColorMaterials = FruitPalette();

  auto* cutText = engine::GameObject::Create("TextAnimation")->AddComponent<TextAnimation>();
  cutText->mainCameraTF = engine::Ref<engine::GameObject>(&camera.gameObject());

  engine::GameObject* hub = engine::GameObject::Create("GameController");
  auto* game = hub->AddComponent<GameController>();
  game->LevelController = engine::Ref<LevelController>(levelController);
  game->PlayerController = engine::Ref<PlayerController>(&knife);
  game->CameraController = engine::Ref<CameraController>(
      camera.transform().parent()->gameObject().GetComponent<CameraController>());
  game->ChestTreasureController = engine::Ref<Qivo::ChestTreasureController>(
      hub->AddComponent<Qivo::ChestTreasureController>());
  BuildGameUi(*game);

  if (const int levels = engine::LaunchOptions().autoplayLevels; levels > 0)
    engine::GameObject::Create("Autoplayer")->AddComponent<Autoplayer>()->levelsToPlay = levels;

  // The loading cover the game waits behind until the services report it ready.
  engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
  world.EndBatch();
}

}  // namespace Qivo
