#include "content/RegisterContent.h"

#include "platform/core/World.h"

namespace Qivo {

void RegisterContent(engine::World& world) {
  // Until the level loop exists the game scene is empty: a cleared frame and nothing else.
  world.RegisterScene(kFirstScene, [](engine::Scene&) {});
}

}  // namespace Qivo
