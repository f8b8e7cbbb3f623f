#pragma once
// ChestTreasureController: the treasure-chest room opened with keys found in levels. The level
// loop hands it the stored key count at start-up.

#include "game/Singleton.h"

namespace Qivo {

class ChestTreasureController : public Singleton<ChestTreasureController> {
 public:
  void SetChestTreasureKeys(int keys);
  int shownKeys() const { return keys_; }

 private:
  int keys_ = 0;
};

}  // namespace Qivo
