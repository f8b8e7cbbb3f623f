#pragma once
// RingSprite: a white ring for the second-chance countdown, drawn in code the first time it is
// asked for. An image fills it radially as time runs out; it is white so that the image's colour
// tints it.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// A white anti-aliased ring as RGBA pixels, `size` x `size`, rows top first, straight alpha. Its
// outer edge sits a pixel inside the square; the band is `thickness` of `size` wide (0.5 fills
// the disc). A size below 1 or a thickness outside (0, 0.5] asserts; when asserts are off a bad
// size gives no pixels and the thickness is clamped.
std::vector<uint8_t> DrawRingPixels(int size, float thickness);

// The shared ring sprite (256 px, band 0.16 of the size, drawn once per process).
const engine::Sprite& RingSprite();

}  // namespace Qivo
