/*
 * Prepares a world for the game: its layers, the level template source and the first scene's
 * builder.
 */
#include "content/RegisterContent.h"

#include "content/GameSceneBuilder.h"
#include "content/LevelTemplates.h"
#include "game/Layers.h"
#include "platform/core/World.h"

namespace Qivo {

void RegisterContent(engine::World& world) {
  RegisterGameLayers(world.layers());
  LevelTemplates::Install();
  world.RegisterScene(kFirstScene, BuildGameScene);
}

}  // namespace Qivo
