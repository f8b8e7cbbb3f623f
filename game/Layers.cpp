#include "game/Layers.h"

#include "platform/core/LayerMask.h"

#include <string>

namespace Qivo {

void RegisterGameLayers(engine::LayerTable& layers) {
  // Layers 1 to 7 stay free for the engine, as the usual built-in slots.
  layers.SetName(8, std::string(Layers::Player));
  layers.SetName(9, std::string(Layers::Obstacle));
  layers.SetName(10, std::string(Layers::ObstacleTrigger));
  layers.SetName(11, std::string(Layers::Road));
  layers.SetName(12, std::string(Layers::Floor));
  layers.SetName(13, std::string(Layers::Goal));
}

}  // namespace Qivo
