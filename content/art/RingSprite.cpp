/*
 * Draws the ring by giving the icon painter a per-point coverage test, and keeps one sprite that
 * is built on the first call and shared after that.
 */
#include "content/art/RingSprite.h"

#include "ui/IconPainter.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cassert>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 256;
constexpr float kThickness = 0.16f;

constexpr glm::vec3 kWhite{1.0f};

}  // namespace

std::vector<uint8_t> DrawRingPixels(int size, float thickness) {
  assert(thickness > 0.0f && thickness <= 0.5f &&
         "a ring's band is a share of its size in (0, 0.5]");
  thickness = std::clamp(thickness, 0.0f, 0.5f);
  // The painter's unit is half the size less a pixel of margin; the band is measured in pixels.
  const float unit = std::max(size * 0.5f - 1.0f, 0.5f);
  // `thickness` is a share of the whole size, while `p` is in painter units. At 256 px and 0.16
  // the band is 40.96 px, the unit 127 px, and `inner` about 0.68. At 0.5 it falls just below
  // zero, so the disc fills.
  const float inner = 1.0f - thickness * static_cast<float>(size) / unit;
  return art::PaintIcon(size, kWhite, [inner](glm::vec2 p) {
    const float r = glm::length(p);
    return glm::vec4(kWhite, r <= 1.0f && r >= inner ? 1.0f : 0.0f);
  });
}

const engine::Sprite& RingSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawRingPixels(kSpriteSize, kThickness); }, "art/ring");
  return sprite;
}

}  // namespace Qivo
