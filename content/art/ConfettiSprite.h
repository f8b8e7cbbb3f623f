#pragma once
// ConfettiSprite: one strip of confetti for the particle bursts, drawn in code the first time it
// is asked for: a small rounded rectangle with soft edges, pure white so that the particle
// system's colours tint it to any hue.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The strip as RGBA pixels, `size` x `size` (the strip lies across the middle, twice as wide as
// tall), rows top first, straight alpha. A size below 1 asserts (empty when asserts are off).
std::vector<uint8_t> DrawConfettiPixels(int size);

// The shared confetti sprite (64 px, drawn once per process).
const engine::Sprite& ConfettiSprite();

}  // namespace Qivo
