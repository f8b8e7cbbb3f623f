#pragma once
// GlowSprite: a white soft radial glow, the burst of light behind the win popup's title, drawn in
// code the first time it is asked for. Opaque at the centre, its alpha falls smoothly to nothing
// at the edge of the square (no visible rim however far it is scaled up); white so that the
// image's colour tints it.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The glow as RGBA pixels, `size` x `size`, rows top first, straight alpha. A size below 1
// asserts (empty when asserts are off).
std::vector<uint8_t> DrawGlowPixels(int size);

// The shared glow sprite (256 px, drawn once per process).
const engine::Sprite& GlowSprite();

}  // namespace Qivo
