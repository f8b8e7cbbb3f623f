#pragma once
// RoundedCorners: the anti-aliased textures behind procedural rounded rectangles. One small
// texture per corner radius in screen pixels (a rounded square of 2r + 2 pixels whose middle
// two rows and columns are solid), drawn nine-sliced so any size of rectangle shares it and the
// corners stay one texel per screen pixel. Made on first use and kept for the run.

#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Texture;

struct RoundedCornerTexture {
  std::shared_ptr<Texture> texture;
  // The uv of a corner's inner edge, measured from the texture's nearest side (the same on
  // every side, so the far edges sit at 1 - innerUv).
  float innerUv = 0.0f;
};

// Radii are clamped to 1..kMaxRadius pixels.
RoundedCornerTexture RoundedCorners(int radiusPixels);
inline constexpr int kMaxCornerRadius = 256;

}  // namespace engine
