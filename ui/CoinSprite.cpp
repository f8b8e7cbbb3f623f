#include "ui/CoinSprite.h"

#include "platform/render/Texture.h"
#include "ui/IconPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 128;
// Radii as a share of the coin's radius, from the outside in.
constexpr float kOutlineFrom = 0.955f;    // dark outline, so the coin reads on gold and on white
constexpr float kOuterBevelFrom = 0.88f;  // the rim's outer slope, lit on the upper left
constexpr float kRimTopFrom = 0.79f;      // the rim's flat top
constexpr float kFaceRadius = 0.72f;      // inside it the recessed face; between, the inner slope

constexpr glm::vec3 kOutline{0.45f, 0.22f, 0.02f};
constexpr glm::vec3 kRim{0.95f, 0.63f, 0.09f};
constexpr glm::vec3 kRimTop{1.00f, 0.80f, 0.26f};
constexpr glm::vec3 kFaceCentre{1.00f, 0.83f, 0.30f};
constexpr glm::vec3 kFaceEdge{0.91f, 0.58f, 0.07f};
constexpr glm::vec3 kStar{1.00f, 0.92f, 0.52f};
constexpr glm::vec3 kStarShadow{0.76f, 0.44f, 0.03f};
constexpr glm::vec3 kWhite{1.0f};
constexpr glm::vec3 kShine{1.0f, 0.98f, 0.84f};

constexpr float kStarRadius = 0.44f;
constexpr float kStarInner = 0.46f;  // inner corners at this share of the outer radius
// The star stands out of the face: its shadow falls to the lower right, away from the light.
constexpr glm::vec2 kStarShadowOffset{0.04f, -0.055f};
constexpr glm::vec2 kSparkleAt{-0.52f, 0.52f};

// The coin's colour at `p` (the coin's radius is 1, y up); alpha 0 outside.
glm::vec4 Shade(glm::vec2 p) {
  const float r = glm::length(p);
  if (r > 1.0f) return glm::vec4(0.0f);
  const glm::vec2 light = glm::normalize(glm::vec2(-1.0f, 1.0f));
  const glm::vec2 outward = r > 1e-4f ? p / r : glm::vec2(0.0f);
  // +1 where the surface turns to the light (the upper-left edge), -1 opposite.
  const float facing = glm::dot(outward, light);

  glm::vec3 c;
  if (r > kOutlineFrom) {
    c = kOutline;
  } else if (r > kOuterBevelFrom) {
    c = kRim * (0.86f + 0.26f * facing);
  } else if (r > kRimTopFrom) {
    c = kRimTop * (0.96f + 0.05f * facing);
  } else if (r > kFaceRadius) {
    // The inner slope faces the centre, so it is lit on the lower right.
    c = kRim * (0.84f - 0.24f * facing);
  } else {
    const float t = r / kFaceRadius;
    c = glm::mix(kFaceCentre, kFaceEdge, t * t) * (1.0f + 0.06f * glm::dot(p, light));
    const glm::vec2 starCentre(0.0f, -0.02f);
    if (art::StarDistance(p - starCentre, kStarRadius, kStarInner) < 0.0f) {
      c = kStar * (0.93f + 0.12f * glm::dot(p - starCentre, light) / kStarRadius);
    } else if (art::StarDistance(p - starCentre - kStarShadowOffset, kStarRadius, kStarInner) <
               0.0f) {
      c = kStarShadow;
    }
  }
  // The shine: a soft crescent on the upper left of the face and a brighter streak along the
  // rim's top on the same side, warm rather than white so it reads as polished gold.
  const float around = art::SmoothStep(0.30f, 0.95f, facing);
  if (r < kFaceRadius) {
    const float band = art::SmoothStep(0.44f, 0.54f, r) * (1.0f - art::SmoothStep(0.62f, 0.69f, r));
    c = glm::mix(c, kShine, 0.50f * around * band);
  } else if (r > kRimTopFrom && r < kOuterBevelFrom) {
    c = glm::mix(c, kShine, 0.70f * around);
  }
  c = glm::mix(c, kWhite, art::Sparkle(p - kSparkleAt, 0.21f, 0.03f));
  return {glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f};
}

}  // namespace

std::vector<uint8_t> DrawCoinPixels(int size) {
  assert(size > 0 && "a coin needs at least one pixel");
  // Clear pixels take the outline's colour, so a filtered edge fades to the rim, not to black.
  return art::PaintIcon(size, kOutline, Shade);
}

const engine::Sprite& CoinSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawCoinPixels(kSpriteSize); }, "ui/coin");
  return sprite;
}

}  // namespace Qivo
