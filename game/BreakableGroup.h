#pragma once
// BreakableGroup: a set of breakable obstacles that cheers when the knife has cut all of them.
// Before the first frame it gathers the active obstacles below it (its own object included, in
// hierarchy order), paints their cut faces through the level palette in turn and takes over
// each obstacle's OnBreak; the last break shows one cheer on the game screen.

#include "game/BreakableObstacle.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

namespace Qivo {

class BreakableGroup : public engine::Component {
 public:
  // The cheers, one picked uniformly when the group is cleared.
  static constexpr std::array<std::string_view, 9> cheering = {
      "Epic!",      "Impressive!", "Awesome!",   "Beautiful!", "Incredible!",
      "Wonderful!", "Marvelous!",  "Fantastic!", "Brilliant!"};

  // The active obstacles below the group, found before the first frame.
  std::vector<engine::Ref<BreakableObstacle>> obstacles;
  // Obstacles broken so far.
  int breakCount = 0;

  // One more obstacle broken; the one that completes the group shows a cheer.
  void HandleOn_ObstacleBreak();

  void Start() override;
};

}  // namespace Qivo
