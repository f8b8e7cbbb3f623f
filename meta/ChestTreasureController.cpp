#include "meta/ChestTreasureController.h"

namespace Qivo {

void ChestTreasureController::SetChestTreasureKeys(int keys) {
  keys_ = keys;
}

}  // namespace Qivo
