#pragma once
// StarSprite: the gold star of a passed level's marker and of the win screen, drawn in code the
// first time it is asked for: five rounded points with a dark outline, each point split along
// its ridge into a lit and a shaded half (lit from the upper left like the game's other icons)
// and a small glint.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The star as RGBA pixels, `size` x `size`, rows top first, straight alpha. A size below 1
// asserts (empty when asserts are off).
std::vector<uint8_t> DrawStarPixels(int size);

// The shared star sprite (128 px, drawn once per process).
const engine::Sprite& StarSprite();

}  // namespace Qivo
