#pragma once
// KeySprite: the golden chest key (found in levels, counted on the chest room's key row), drawn
// in code the first time it is asked for: lying diagonally with its round bow on the upper left
// and its bit on the lower right, a hole through the bow, a dark outline, bevelled gold edges
// and a streak of shine along the shaft. Lit from the upper left like the game's other icons.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The key as RGBA pixels, `size` x `size`, rows top first, straight alpha. A size below 1
// asserts (empty when asserts are off).
std::vector<uint8_t> DrawKeyPixels(int size);

// The shared key sprite (128 px, drawn once per process).
const engine::Sprite& KeySprite();

}  // namespace Qivo
