#include "content/art/ConfettiSprite.h"

#include "ui/IconPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 64;

constexpr glm::vec2 kHalfSize{0.90f, 0.42f};
constexpr float kCornerRadius = 0.22f;
// The edge fades over this width: a tumbling strip a few pixels big shimmers if its edge is hard.
constexpr float kSoftness = 0.15f;

constexpr glm::vec3 kWhite{1.0f};

glm::vec4 Shade(glm::vec2 p) {
  const glm::vec2 q = glm::abs(p) - (kHalfSize - glm::vec2(kCornerRadius));
  const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                  kCornerRadius;
  return {kWhite, 1.0f - art::SmoothStep(-kSoftness, 0.0f, d)};
}

}  // namespace

std::vector<uint8_t> DrawConfettiPixels(int size) {
  return art::PaintIcon(size, kWhite, Shade);
}

const engine::Sprite& ConfettiSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawConfettiPixels(kSpriteSize); }, "art/confetti");
  return sprite;
}

}  // namespace Qivo
