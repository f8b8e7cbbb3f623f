#pragma once
// CoinSprite: the gold coin of the reward flight, drawn in code the first time it is asked for
// (no art file to load or lose): a raised rim with a dark outline, a recessed face with an
// embossed star, a crescent of shine on the upper left and a small sparkle. Lit from the upper
// left like the game's other icons. Anti-aliased by supersampling, straight alpha.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Qivo {

// The coin as RGBA pixels, `size` x `size`, rows top first (what Texture::Create takes).
std::vector<uint8_t> DrawCoinPixels(int size);

// The shared coin sprite (128 px, drawn once per process; every coin image holds the texture).
const engine::Sprite& CoinSprite();

}  // namespace Qivo
