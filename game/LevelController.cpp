#include "game/LevelController.h"

#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/LevelCalls.h"
#include "game/PlayerController.h"
#include "meta/ShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "services/QivoABTest.h"
#include "services/QivoLog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Qivo {

namespace {
struct DefaultTemplates {
  LevelController::TemplateSource source;
  LevelController::TemplateNumbers numbers;
};
DefaultTemplates& Defaults() {
  static DefaultTemplates defaults;
  return defaults;
}
}  // namespace

void LevelController::SetDefaultTemplateSource(TemplateSource source, TemplateNumbers numbers) {
  Defaults() = {std::move(source), std::move(numbers)};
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
  // What the level still had pending (a win on its way) goes with it.
  LevelCalls::CancelAll();
  if (levelRoot_) engine::Destroy(levelRoot_.get());
  levelRoot_ = {};
  lv = {};
}

std::optional<engine::Template> LevelController::FindTemplate(int levelId) const {
  const TemplateSource& source = source_ ? source_ : Defaults().source;
  if (!source) return std::nullopt;
  return source(levelId);
}

std::vector<int> LevelController::TemplateNumbersSorted() const {
  const TemplateNumbers& numbers = source_ ? numbers_ : Defaults().numbers;
  std::vector<int> sorted = numbers ? numbers() : std::vector<int>{};
  std::erase_if(sorted, [](int n) { return n < 0; });
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

template <typename It>
std::optional<LevelController::Found> LevelController::FirstThatLoads(It first, It last) const {
  for (; first != last; ++first)
    if (std::optional<engine::Template> value = FindTemplate(*first))
      return Found{std::move(*value), *first};
  return std::nullopt;
}

void LevelController::LoadLevel(int levelId) {
  Reset();
  loadedTemplate_ = -1;
  QivoLog::Log("GAME", "LOAD LEVEL:" + std::to_string(levelId) +
                           " DIFFICULTY: " + std::to_string(QivoABTest::Difficulty()));
  // Ten levels back per step until a template loads: the candidates are the existing numbers
  // n <= levelId with levelId - n a multiple of ten, tried from the largest down, which is what
  // stepping back would reach without walking through the numbers that have no file.
  const std::vector<int> numbers = TemplateNumbersSorted();
  std::vector<int> tenBack;
  for (auto n = numbers.rbegin(); n != numbers.rend(); ++n)
    if (*n <= levelId && (static_cast<int64_t>(levelId) - *n) % 10 == 0) tenBack.push_back(*n);
  std::optional<Found> found = FirstThatLoads(tenBack.begin(), tenBack.end());
  if (!found) {
    // Nothing ten back (a negative stored level, a gap in the first ten): a level that cannot
    // be played would leave the start screen up for good, so any level beats none.
    // Ascending, so template 0 comes first when it loads.
    found = FirstThatLoads(numbers.begin(), numbers.end());
    if (!found) {
      QivoLog::LogE("GAME", "no level template for level " + std::to_string(levelId) +
                                " and none that loads at all");
      return;
    }
    QivoLog::LogE("GAME", "no level template for level " + std::to_string(levelId) +
                              " or any level ten back from it; playing template " +
                              std::to_string(found->number));
  }
  const int templateId = found->number;
  engine::GameObject* root = engine::Instantiate(found->value, &gameObject());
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
