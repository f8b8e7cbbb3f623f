/*
 * Draws a rounded square into a small RGBA pixel buffer, white with coverage in the alpha channel,
 * and keeps one texture per radius in a map that lives as long as the program. The public function
 * clamps the radius, fills the map slot on a miss and returns the shared texture with its slicing
 * coordinate.
 */
#include "platform/ui/RoundedCorners.h"

#include "platform/render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {

std::shared_ptr<Texture> MakeTexture(int r) {
  const int n = 2 * r + 2;
  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4, 255);
  const glm::vec2 centre(n * 0.5f);
  // This works out to 1 on both axes: the half-width of the flat core that the radius is added
  // around.
  const glm::vec2 inner(n * 0.5f - static_cast<float>(r));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Signed distance to the rounded square's edge at the pixel's centre; a one-pixel ramp
      // across the edge is the anti-aliasing.
      const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - centre) - inner;
      const float d = glm::length(glm::max(q, glm::vec2(0.0f))) +
                      std::min(std::max(q.x, q.y), 0.0f) - static_cast<float>(r);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] =
          static_cast<uint8_t>(coverage * 255.0f + 0.5f);
    }
  }
  return Texture::Create(n, n, rgba, {}, "ui/rounded-" + std::to_string(r));
}

}  // namespace

RoundedCornerTexture RoundedCorners(int radiusPixels) {
  static std::map<int, std::shared_ptr<Texture>> cache;
  const int r = std::clamp(radiusPixels, 1, kMaxCornerRadius);
  std::shared_ptr<Texture>& slot = cache[r];
  if (!slot) slot = MakeTexture(r);
  const float n = static_cast<float>(2 * r + 2);
  // For r = 8 the texture is 18 pixels wide and innerUv is 8 / 18, about 0.444.
  return {slot, static_cast<float>(r) / n};
}

}  // namespace engine
