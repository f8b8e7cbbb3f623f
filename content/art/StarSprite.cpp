#include "content/art/StarSprite.h"

#include "ui/IconPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 128;

constexpr float kRadius = 0.86f;      // to the tips, before rounding
constexpr float kInnerShare = 0.52f;  // inner corners at this share of kRadius
constexpr float kRounding = 0.13f;    // grows the star and rounds every corner
// The top tip reaches further from the centre than the lower ones; moving the star down by
// half the difference centres it in the square.
const glm::vec2 kCentre{0.0f, -0.5f * kRadius*(1.0f - std::cos(std::numbers::pi_v<float> / 5))};
constexpr float kOutlineWidth = 0.075f;
// The star is shaded as a low pyramid of ten facets; this is its height at the centre.
constexpr float kApexHeight = 0.42f;

constexpr glm::vec3 kOutline{0.50f, 0.24f, 0.02f};
constexpr glm::vec3 kLitGold{1.00f, 0.86f, 0.30f};
constexpr glm::vec3 kShadeGold{0.96f, 0.58f, 0.06f};
constexpr glm::vec3 kWhite{1.0f};
const glm::vec3 kLight3 = glm::normalize(glm::vec3(-1.0f, 1.0f, 1.3f));

// The brightness of the facet under `q` (relative to the star's centre): which tenth of the turn
// it is in picks the facet, the plane through the apex, a tip and an inner corner its slope.
float FacetLight(glm::vec2 q) {
  constexpr float kTenth = std::numbers::pi_v<float> / 5;
  float angle = std::atan2(q.x, q.y);  // clockwise from straight up
  if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
  const int sector = std::min(static_cast<int>(angle / kTenth), 9);
  const auto corner = [](int i) {
    const float a = i * kTenth;
    const float r = (i % 2 == 0) ? kRadius : kRadius * kInnerShare;
    return glm::vec3(r * std::sin(a), r * std::cos(a), 0.0f);
  };
  const glm::vec3 apex(0.0f, 0.0f, kApexHeight);
  glm::vec3 normal = glm::normalize(glm::cross(corner(sector) - apex, corner(sector + 1) - apex));
  if (normal.z < 0.0f) normal = -normal;
  return glm::dot(normal, kLight3);
}

glm::vec4 Shade(glm::vec2 p) {
  const glm::vec2 q = p - kCentre;
  const float d = art::StarDistance(q, kRadius, kInnerShare) - kRounding;
  if (d > 0.0f) return glm::vec4(0.0f);
  if (d > -kOutlineWidth) return {kOutline, 1.0f};

  const float light = FacetLight(q);
  glm::vec3 c = glm::mix(kShadeGold, kLitGold, art::SmoothStep(0.45f, 0.95f, light));
  c *= 0.96f + 0.08f * glm::dot(q, art::kLightFrom);
  // A thin bright edge just inside the outline where the star turns to the light.
  const float rim = 1.0f - art::SmoothStep(0.0f, 0.05f, -d - kOutlineWidth);
  c = glm::mix(c, kLitGold * 1.08f, 0.5f * rim * art::SmoothStep(0.6f, 0.9f, light));
  c = glm::mix(c, kWhite, art::Sparkle(p - glm::vec2(-0.20f, 0.40f), 0.28f, 0.045f));
  return {glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f};
}

}  // namespace

std::vector<uint8_t> DrawStarPixels(int size) {
  return art::PaintIcon(size, kOutline, Shade);
}

const engine::Sprite& StarSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawStarPixels(kSpriteSize); }, "art/star");
  return sprite;
}

}  // namespace Qivo
