/*
 * Start colours the obstacles and hooks one shared handler to each; as Explosion raises OnBreak
 * once per obstacle, a count equal to the list's size means all are broken.
 */
#include "game/BreakableGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "ui/GameScene.h"

#include <string>

namespace Qivo {

void BreakableGroup::Start() {
  const BreakableObstacle::Palette* palette = BreakableObstacle::LevelPalette("BreakableGroup");
  obstacles.clear();
  size_t colour = 0;
  const engine::Ref<BreakableGroup> self(this);
  for (BreakableObstacle* obstacle : gameObject().GetComponentsInChildren<BreakableObstacle>()) {
    obstacles.emplace_back(obstacle);
    if (palette) {
      obstacle->SetInsideMaterial((*palette)[colour]);
      // LevelPalette returns null for an empty palette, so the divisor is never zero. Three
      // materials give five obstacles the indices 0, 1, 2, 0, 1.
      colour = (colour + 1) % palette->size();
    }
    // The group owns the break event: whatever was subscribed before is dropped.
    obstacle->OnBreak.Set([self] {
      if (self) self->HandleOn_ObstacleBreak();
    });
  }
}

void BreakableGroup::HandleOn_ObstacleBreak() {
  breakCount += 1;
  if (breakCount != static_cast<int>(obstacles.size())) return;
  const int pick = engine::Random::Range(0, static_cast<int>(cheering.size()));
  if (GameScene* scene = GameScene::Instance()) scene->ShowPerfect(std::string(cheering[pick]));
}

}  // namespace Qivo
