#include "content/art/SunburstSprite.h"

#include "ui/IconPainter.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <numbers>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 256;
// Each ray takes this share of its twelfth of the turn; the rest is the gap.
constexpr float kRayShare = 0.5f;

constexpr glm::vec3 kWhite{1.0f};

glm::vec4 Shade(glm::vec2 p) {
  const float r = glm::length(p);
  if (r >= 1.0f) return glm::vec4(kWhite, 0.0f);
  // Where p lies within its ray's period, 0 on a ray's centre line and 0.5 halfway to the next.
  const float turns = std::atan2(p.x, p.y) / (2.0f * std::numbers::pi_v<float>);
  const float phase = turns * kSunburstRays - std::floor(turns * kSunburstRays + 0.5f);
  const float ray = std::abs(phase) < kRayShare * 0.5f ? 1.0f : 0.0f;
  // The wedges meet in a point the eye snags on; a soft hub covers it. Outwards the rays fade
  // to nothing before the square's edge, so turning them never shows a corner.
  const float hub = 1.0f - art::SmoothStep(0.0f, 0.22f, r);
  const float fade = 1.0f - art::SmoothStep(0.10f, 0.98f, r);
  return {kWhite, (ray + (1.0f - ray) * hub) * fade};
}

}  // namespace

std::vector<uint8_t> DrawSunburstPixels(int size) {
  return art::PaintIcon(size, kWhite, Shade);
}

const engine::Sprite& SunburstSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawSunburstPixels(kSpriteSize); }, "art/sunburst");
  return sprite;
}

}  // namespace Qivo
