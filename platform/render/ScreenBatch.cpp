/*
 * Builds one frame's 2D geometry as vertex, index and command lists. DrawRect goes through
 * DrawTexture into DrawQuad, which tags each quad with the innermost clip and either extends the
 * last command or opens a new one. Reset starts each frame; without it the lists keep growing and
 * an unpopped clip carries over.
 */
#include "platform/render/ScreenBatch.h"

#include <algorithm>
#include <cassert>

namespace engine {

ScreenRect ScreenRect::Intersect(const ScreenRect& other) const {
  const float x0 = std::max(x, other.x), y0 = std::max(y, other.y);
  const float x1 = std::min(xMax(), other.xMax()), y1 = std::min(yMax(), other.yMax());
  // Disjoint spans give a negative difference, clamped to zero: 0..10 against 20..30 yields x 20,
  // width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ScreenBatch::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clipStack_.clear();
}

void ScreenBatch::PushClipRect(ScreenRect rect) {
  // Entries are stored already intersected, so DrawQuad needs only the top one and a pop restores
  // the outer clip.
  clipStack_.push_back(clipStack_.empty() ? rect : rect.Intersect(clipStack_.back()));
}

void ScreenBatch::PopClipRect() {
  assert(!clipStack_.empty() && "PopClipRect without PushClipRect");
  if (!clipStack_.empty()) clipStack_.pop_back();
}

void ScreenBatch::DrawRect(ScreenRect rect, glm::vec4 color) {
  DrawTexture(rect, nullptr, color);
}

void ScreenBatch::DrawTexture(ScreenRect rect, const std::shared_ptr<Texture>& texture,
                              glm::vec4 color, glm::vec4 uv) {
  const glm::vec2 corners[4] = {
      {rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  DrawQuad(corners, uvs, color, texture);
}

void ScreenBatch::DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color,
                           const std::shared_ptr<Texture>& texture) {
  const bool clipped = !clipStack_.empty();
  const ScreenRect clip = clipped ? clipStack_.back() : ScreenRect{};
  if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) return;  // fully clipped away
  if (color.w <= 0.0f) return;
  // Null is resolved before the comparison below, so consecutive plain quads can merge.
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();

  // Only the last command is a candidate; joining an earlier one would change the drawing order.
  const bool sameAsLast =
      !commands_.empty() && commands_.back().texture == tex &&
      commands_.back().clipped == clipped &&
      (!clipped ||
       (commands_.back().clip.x == clip.x && commands_.back().clip.y == clip.y &&
        commands_.back().clip.width == clip.width && commands_.back().clip.height == clip.height));
  if (!sameAsLast) {
    commands_.push_back({tex, clipped, clip, static_cast<uint32_t>(indices_.size()), 0});
  }
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  // Two triangles share the diagonal from corner 0 to corner 2; a second quad has base 4 and adds
  // 4, 5, 6, 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  commands_.back().indexCount += 6;
}

}  // namespace engine
