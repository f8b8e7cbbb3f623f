#pragma once
// SunburstSprite: white rays behind a reward, slowly turned by the screen that shows it, drawn in
// code the first time it is asked for: twelve wedges from a soft centre, fading out towards the
// edge of the square; white so that the image's colour tints it.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The number of rays; one ray is centred straight up.
inline constexpr int kSunburstRays = 12;

// The sunburst as RGBA pixels, `size` x `size`, rows top first, straight alpha. A size below 1
// asserts (empty when asserts are off).
std::vector<uint8_t> DrawSunburstPixels(int size);

// The shared sunburst sprite (256 px, drawn once per process).
const engine::Sprite& SunburstSprite();

}  // namespace Qivo
