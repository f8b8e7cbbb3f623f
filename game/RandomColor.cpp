/*
 * Hands out palette entries once, at start, in the order the child search returns the obstacles;
 * without a palette nothing is painted.
 */
#include "game/RandomColor.h"

#include "game/BreakableObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <string>

namespace Qivo {

void RandomColor::Start() {
  const BreakableObstacle::Palette* palette = BreakableObstacle::LevelPalette("RandomColor");
  if (!palette) return;
  const int size = static_cast<int>(palette->size());
  if (matStartIndex < 0 || matStartIndex >= size) {
    // A template written for a longer palette: keep its order, starting inside this one.
    engine::LogWarning("RandomColor", "matStartIndex " + std::to_string(matStartIndex) +
                                          " is outside a palette of " + std::to_string(size));
    // The remainder keeps the dividend's sign, hence the added size: with 5 entries, -2 becomes 3
    // and 7 becomes 2.
    matStartIndex = ((matStartIndex % size) + size) % size;
  }
  for (BreakableObstacle* obstacle : gameObject().GetComponentsInChildren<BreakableObstacle>()) {
    obstacle->SetOutsideMaterial((*palette)[matStartIndex]);
    matStartIndex += 1;
    if (matStartIndex >= size) matStartIndex = 0;
  }
}

}  // namespace Qivo
