#pragma once
// Registers the game's scenes and component types with the engine.

namespace engine {
class World;
}

namespace Qivo {

// The scene the program opens first.
inline constexpr const char* kFirstScene = "Game";

void RegisterContent(engine::World& world);

}  // namespace Qivo
