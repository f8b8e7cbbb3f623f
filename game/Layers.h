#pragma once
// The layer and tag names level templates and scenes use. Wood (everything the knife sticks
// into, deadly pieces and goals included) is on "Default"; breakable obstacles are on
// "ObstacleTrigger".

#include <array>
#include <string_view>

namespace engine {
class LayerTable;
}

namespace Qivo {

struct Layers {
  static constexpr std::string_view Default = "Default";
  static constexpr std::string_view Player = "Player";
  static constexpr std::string_view Obstacle = "Obstacle";
  static constexpr std::string_view ObstacleTrigger = "ObstacleTrigger";
  static constexpr std::string_view Road = "Road";
  static constexpr std::string_view Floor = "Floor";
  static constexpr std::string_view Goal = "Goal";
};

struct Tags {
  static constexpr std::string_view Untagged = "Untagged";  // every object's until set
  static constexpr std::string_view Player = "Player";
  static constexpr std::string_view PlayerTrigger = "PlayerTrigger";
  static constexpr std::string_view Obstacle = "Obstacle";
  static constexpr std::string_view Goal = "Goal";
  static constexpr std::string_view DieObstacle = "DieObstacle";
  // Every tag a template may set; the loader refuses any other.
  static constexpr std::array<std::string_view, 6> All = {Untagged, Player, PlayerTrigger,
                                                          Obstacle, Goal,   DieObstacle};
};

// Names the game's layers in the world's layer table ("Default" is layer 0 already).
void RegisterGameLayers(engine::LayerTable& layers);

}  // namespace Qivo
