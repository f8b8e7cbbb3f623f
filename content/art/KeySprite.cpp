#include "content/art/KeySprite.h"

#include "ui/IconPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 128;

// The key is modelled lying along +x (bow at -x, bit at +x, teeth hanging towards -y) and then
// turned so that +x points to the lower right of the icon.
constexpr glm::vec2 kAlong{0.70710678f, -0.70710678f};
constexpr glm::vec2 kAcross{0.70710678f, 0.70710678f};
// Where the key's own origin sits in the icon, so the whole key is centred in the square.
constexpr glm::vec2 kOrigin{0.02f, 0.06f};
constexpr float kScale = 1.06f;

constexpr glm::vec2 kBowCentre{-0.52f, 0.0f};
constexpr float kBowRadius = 0.42f;
constexpr float kHoleRadius = 0.15f;
constexpr float kShaftHalfHeight = 0.13f;
constexpr float kShaftEnd = 0.98f;

constexpr float kOutlineWidth = 0.06f;
constexpr float kBevelWidth = 0.055f;
// The key lies along the light, so a light straight along it would leave both sides of the
// shaft alike; tilting it up a little keeps the upper side the lit one.
const glm::vec2 kKeyLight = glm::normalize(glm::vec2(-0.45f, 1.0f));

constexpr glm::vec3 kOutline{0.45f, 0.22f, 0.02f};
constexpr glm::vec3 kGold{0.95f, 0.63f, 0.09f};
constexpr glm::vec3 kGoldTop{1.00f, 0.80f, 0.26f};
constexpr glm::vec3 kShine{1.0f, 0.98f, 0.84f};
constexpr glm::vec3 kWhite{1.0f};

// Signed distance to an axis-aligned box from `lo` to `hi` with corners rounded by `round`.
float BoxDistance(glm::vec2 p, glm::vec2 lo, glm::vec2 hi, float round) {
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f - glm::vec2(round);
  const glm::vec2 q = glm::abs(p - centre) - half;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// The key's silhouette in its own frame, negative inside.
float KeyDistance(glm::vec2 q) {
  const float bow =
      std::max(glm::length(q - kBowCentre) - kBowRadius, kHoleRadius - glm::length(q - kBowCentre));
  const float shaft =
      BoxDistance(q, {-0.20f, -kShaftHalfHeight}, {kShaftEnd, kShaftHalfHeight}, 0.04f);
  // A flange where the shaft leaves the bow, as on a real key.
  const float collar = BoxDistance(q, {-0.17f, -0.21f}, {-0.02f, 0.21f}, 0.05f);
  const float tooth1 = BoxDistance(q, {0.46f, -0.38f}, {0.64f, 0.0f}, 0.04f);
  const float tooth2 = BoxDistance(q, {0.78f, -0.31f}, {kShaftEnd, 0.0f}, 0.04f);
  return std::min({bow, shaft, collar, tooth1, tooth2});
}

glm::vec2 ToKey(glm::vec2 p) {
  const glm::vec2 v = (p - kOrigin) * kScale;
  return {glm::dot(v, kAlong), glm::dot(v, kAcross)};
}

glm::vec4 Shade(glm::vec2 p) {
  const glm::vec2 q = ToKey(p);
  // Distances in the icon's units, so the outline is as wide as on the other icons.
  const float d = KeyDistance(q) / kScale;
  if (d > 0.0f) return glm::vec4(0.0f);
  if (d > -kOutlineWidth) return {kOutline, 1.0f};

  const float inset = -d - kOutlineWidth;
  glm::vec3 c;
  if (inset < kBevelWidth) {
    // The bevel turns the way the surface does: its outward direction in the icon is the
    // distance field's slope.
    constexpr float kStep = 0.004f;
    const glm::vec2 slope(KeyDistance(ToKey(p + glm::vec2(kStep, 0.0f))) -
                              KeyDistance(ToKey(p - glm::vec2(kStep, 0.0f))),
                          KeyDistance(ToKey(p + glm::vec2(0.0f, kStep))) -
                              KeyDistance(ToKey(p - glm::vec2(0.0f, kStep))));
    const float slopeLength = glm::length(slope);
    const glm::vec2 outward = slopeLength > 1e-6f ? slope / slopeLength : glm::vec2(0.0f);
    const float facing = glm::dot(outward, kKeyLight);
    c = kGold * (0.84f + 0.30f * facing);
    c = glm::mix(c, kShine, 0.6f * art::SmoothStep(0.35f, 0.95f, facing));
  } else {
    c = kGoldTop * (0.97f + 0.08f * glm::dot(p, art::kLightFrom));
  }
  // A streak of shine along the shaft's lit side.
  const float streak = (1.0f - art::SmoothStep(0.015f, 0.035f, std::abs(q.y - 0.035f))) *
                       art::SmoothStep(0.0f, 0.08f, q.x) *
                       (1.0f - art::SmoothStep(0.30f, 0.46f, q.x));
  c = glm::mix(c, kShine, 0.75f * streak);
  c = glm::mix(c, kWhite, art::Sparkle(p - glm::vec2(-0.62f, 0.50f), 0.20f, 0.035f));
  return {glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f};
}

}  // namespace

std::vector<uint8_t> DrawKeyPixels(int size) {
  return art::PaintIcon(size, kOutline, Shade);
}

const engine::Sprite& KeySprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawKeyPixels(kSpriteSize); }, "art/key");
  return sprite;
}

}  // namespace Qivo
