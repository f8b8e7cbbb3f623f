#pragma once
// LevelProgress: the row of level markers on the start screen. Levels come in groups as long as
// the row (aligned to multiples of its length: with five markers, levels 0 to 4, then 5 to 9);
// the row shows the current group's numbers, a passed icon on the levels already done in it and
// a playing icon on the current one, whose marker is drawn a little larger.
//
// Scene builders: fill `items` in display order before the component wakes (inside a World
// batch or a template). Every field of an item may be left unset; an unset one is skipped.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class LevelProgress : public engine::Component {
 public:
  // Scale of the current level's marker; the others sit at 1.
  static constexpr float kPlayingScale = 1.2f;

  // One marker of the row.
  struct LevelItem {
    // The marker itself; scaled up while it is the current level.
    engine::Ref<engine::GameObject> Item{};
    // Shown on markers of levels already passed in this group.
    engine::Ref<engine::GameObject> IconPassed{};
    // Shown on the current level's marker.
    engine::Ref<engine::GameObject> IconPlaying{};
    // The level number players read (counted from 1).
    engine::Ref<engine::Text> TextLevel{};
  };

  // The markers in display order; their count is the group size.
  std::vector<LevelItem> items;

  // Shows the group holding `levelId` (zero-based) with that level as the current one. An
  // empty row does nothing.
  void Show(int levelId);

  // Hides every icon, so nothing shows passed or playing before the first Show.
  void Awake() override;

 private:
  // A row inside a hidden screen wakes only when the screen is first shown, after the level
  // was already shown on it: that wake must not wipe the icons.
  bool hasShown_ = false;
};

}  // namespace Qivo
