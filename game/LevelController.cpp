#include "game/LevelController.h"

#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "meta/ShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "services/QivoABTest.h"
#include "services/QivoLog.h"

#include <string>

namespace Qivo {

namespace {
LevelController::TemplateSource& DefaultSource() {
  static LevelController::TemplateSource source;
  return source;
}
}  // namespace

void LevelController::SetDefaultTemplateSource(TemplateSource source) {
  DefaultSource() = std::move(source);
}

void LevelController::Start() {
  const engine::Ref<LevelController> self(this);
  shopSubscription_ = ShopManager::Instance()->OnShopItemSelected.Subscribe([self](int index) {
    if (self) self->ChangeAvatar(index);
  });
}

void LevelController::OnDestroy() {
  // The shop may already be gone when the scene unloads; only a live one holds our handler.
  if (ShopManager* shop = engine::FindObjectOfType<ShopManager>(true))
    shop->OnShopItemSelected.Unsubscribe(shopSubscription_);
}

void LevelController::Reset() {
  if (levelRoot_) engine::Destroy(levelRoot_.get());
  levelRoot_ = {};
  lv = {};
}

std::optional<engine::Template> LevelController::FindTemplate(int levelId) const {
  const TemplateSource& source = source_ ? source_ : DefaultSource();
  if (!source) return std::nullopt;
  return source(levelId);
}

void LevelController::LoadLevel(int levelId) {
  Reset();
  loadedTemplate_ = -1;
  // Ten levels back per step until a template exists: a player past the last template cycles
  // through the last ten. Every step is a load of its own and says so in the log.
  std::optional<engine::Template> found;
  int templateId = levelId;
  for (; templateId >= 0; templateId -= 10) {
    QivoLog::Log("GAME", "LOAD LEVEL:" + std::to_string(templateId) +
                             " DIFFICULTY: " + std::to_string(QivoABTest::Difficulty()));
    found = FindTemplate(templateId);
    if (found) break;
  }
  if (!found) {
    QivoLog::LogE("GAME", "no level template for level " + std::to_string(levelId) +
                              " or any level ten back from it");
    return;
  }
  engine::GameObject* root = engine::Instantiate(*found, &gameObject());
  // Nothing of the last level (contacts, solver state, the step grid's phase) may play on
  // into this one: it runs as when the game starts on it.
  engine::PhysicsWorld::Of(gameObject().world()).Restart();
  levelRoot_ = engine::Ref<engine::GameObject>(root);
  loadedTemplate_ = templateId;
  engine::trace::Emit("level", {{"id", levelId}, {"template", templateId}});
  lv = root->GetComponent<LevelMission>();
  if (!lv) {
    QivoLog::LogE("GAME", "level template " + std::to_string(templateId) + " has no LevelMission");
    return;
  }
  const float startY = lv->PlayerStartY;
  GameController* game = GameController::Instance();
  if (game->PlayerController) game->PlayerController->Init(startY);
  if (game->CameraController)
    engine::Tweens::MoveY(game->CameraController->transform(), startY, 0.0f);
}

void LevelController::ChangeAvatar(int /*collectionId*/) {
  LoadLevel(GameController::Instance()->Level());
}

}  // namespace Qivo
