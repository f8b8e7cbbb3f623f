#pragma once
// ChestTreasureController: the treasure-chest room opened with keys found in levels. The level
// loop hands it the stored key count at start-up, only when the room is part of the game; the
// in-game key counter shows from then on.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class ChestTreasureController : public engine::Singleton<ChestTreasureController> {
 public:
  // Keys that open the room.
  static constexpr int kKeysToOpen = 3;

  // The in-game key counter, set by the scene builder (either may be left unset): the counter
  // starts hidden and shows with the first key count, its text reading "keys/3".
  engine::Ref<engine::GameObject> keyCounter;
  engine::Ref<engine::Text> txtKeys;

  void SetChestTreasureKeys(int keys);
  int shownKeys() const { return keys_; }

 private:
  int keys_ = 0;
};

}  // namespace Qivo
