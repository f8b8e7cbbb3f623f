#pragma once
// GemSprite: the game's currency icon (beside the gem counter and in the reward flights), drawn
// in code the first time it is asked for: a brilliant-cut gem seen from the side, bright
// turquoise-green to cyan, with a crown of lighter facets on top, darker pavilion facets below
// meeting at a point, a dark outline so it reads on any backdrop, and a white glint on the upper
// left. Lit from the upper left like the game's other icons; built to read at 64 px.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The gem as RGBA pixels, `size` x `size`, rows top first, straight alpha (what
// Texture::Create takes). A size below 1 asserts (empty when asserts are off).
std::vector<uint8_t> DrawGemPixels(int size);

// The shared gem sprite (128 px, drawn once per process; every gem image holds the texture).
const engine::Sprite& GemSprite();

}  // namespace Qivo
