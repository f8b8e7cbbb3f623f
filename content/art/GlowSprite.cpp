#include "content/art/GlowSprite.h"

#include "ui/IconPainter.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 256;

constexpr glm::vec3 kWhite{1.0f};

glm::vec4 Shade(glm::vec2 p) {
  const float r2 = glm::dot(p, p);
  if (r2 >= 1.0f) return glm::vec4(kWhite, 0.0f);
  // A wide soft halo plus a tighter core: one falloff alone reads either as a flat disc or as a
  // dot. Both reach 0 at the edge with a flat slope, so no ring shows where the glow ends.
  const float falloff = 1.0f - r2;
  const float halo = falloff * falloff;
  const float core = std::pow(falloff, 6.0f);
  return {kWhite, 0.72f * halo + 0.28f * core};
}

}  // namespace

std::vector<uint8_t> DrawGlowPixels(int size) {
  return art::PaintIcon(size, kWhite, Shade);
}

const engine::Sprite& GlowSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawGlowPixels(kSpriteSize); }, "art/glow");
  return sprite;
}

}  // namespace Qivo
