#pragma once
// The game scene: services, camera rig, light, knife, level controller with its palette, sound,
// the cut text and the game's UI, all wired to the GameController.

namespace engine {
class Scene;
}

namespace Qivo {

void BuildGameScene(engine::Scene& scene);

}  // namespace Qivo
