#include "content/RegisterContent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/GameAnalyticsObject.h"
#include "services/QivoBehaviour.h"
#include "ui/LoadingPanel.h"

namespace Qivo {

namespace {

void BuildGameScene(engine::Scene&) {
  // The publisher services: their object moves to the persistent scene as it wakes and runs
  // the start-up chain before its first frame.
  auto* services = engine::GameObject::Create("QivoBehaviour")->AddComponent<QivoBehaviour>();
  services->gameAnalyticsTemplate = engine::GameAnalyticsTemplate();
  // The loading cover the game waits behind until the services report it ready.
  engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
}

}  // namespace

void RegisterContent(engine::World& world) {
  world.RegisterScene(kFirstScene, BuildGameScene);
}

}  // namespace Qivo
