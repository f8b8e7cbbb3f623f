#include "ui/IconPainter.h"

#include "platform/render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Qivo::art {

namespace {

// Samples per pixel along each axis: 16 per pixel smooth every edge without any SDF tuning.
constexpr int kSamples = 4;

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<uint8_t> PaintIcon(int size, glm::vec3 clearColour, const IconShader& shade) {
  assert(size > 0 && "an icon needs at least one pixel");
  if (size <= 0) return {};
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  // One pixel of margin keeps the anti-aliased outline inside the texture.
  const float radius = std::max(size * 0.5f - 1.0f, 0.5f);
  const float centre = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 premultiplied(0.0f);
      float coverage = 0.0f;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = x + (sx + 0.5f) / kSamples;
          const float py = y + (sy + 0.5f) / kSamples;
          // Rows run top first; the icon's y runs up.
          const glm::vec4 s = shade({(px - centre) / radius, (centre - py) / radius});
          const float a = std::clamp(s.w, 0.0f, 1.0f);
          premultiplied += glm::vec3(s) * a;
          coverage += a;
        }
      }
      // Straight alpha: edge pixels keep the rim's colour, so no dark or light fringe shows
      // when the texture is filtered.
      const glm::vec3 colour = coverage > 0.0f ? premultiplied / coverage : clearColour;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      out[0] = ToByte(colour.x);
      out[1] = ToByte(colour.y);
      out[2] = ToByte(colour.z);
      out[3] = ToByte(coverage / (kSamples * kSamples));
    }
  }
  return rgba;
}

engine::Sprite MakeIconSprite(int size, std::function<std::vector<uint8_t>()> paint,
                              std::string name) {
  return engine::Sprite::FromTexture(
      engine::Texture::CreatePainted(size, size, std::move(paint), {}, std::move(name)));
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float Sparkle(glm::vec2 q, float armLength, float armWidth) {
  const float ax = std::abs(q.x), ay = std::abs(q.y);
  const float horizontal = 1.0f - ax / armLength - ay / armWidth;
  const float vertical = 1.0f - ay / armLength - ax / armWidth;
  const float core = 1.0f - glm::length(q) / (armWidth * 2.0f);
  return std::clamp(std::max({horizontal, vertical, core}), 0.0f, 1.0f);
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * t);
}

// The nearest edge gives the distance; the crossings of a ray to the right give the side.
float PolygonDistance(glm::vec2 p, std::span<const glm::vec2> corners) {
  assert(corners.size() >= 3 && "a polygon needs three corners");
  float nearest = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const glm::vec2 a = corners[i], b = corners[j];
    nearest = std::min(nearest, SegmentDistance(p, a, b));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
      inside = !inside;
  }
  return inside ? -nearest : nearest;
}

// Inigo Quilez's construction: fold the plane into one half-point, then measure to its edge.
float StarDistance(glm::vec2 p, float radius, float innerShare) {
  const glm::vec2 k1(0.809016994f, -0.587785252f);
  const glm::vec2 k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= radius;
  const glm::vec2 ba = innerShare * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, radius);
  const float side = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

}  // namespace Qivo::art
