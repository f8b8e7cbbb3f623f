#pragma once
// ScreenBatch: the 2D drawing list the UI pass fills each frame: coloured and textured quads in
// screen pixels (origin bottom-left, like every screen position in the engine), clipped to an
// optional rectangle. Neighbouring quads with the same texture and clip share one draw call, so
// keep a panel's quads together. Textures come from Texture::Create (RGBA pixels).

#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct ScreenRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // pixels, from the bottom-left

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax(); }
  // The overlap of two rectangles (empty when they do not meet).
  ScreenRect Intersect(const ScreenRect& other) const;
};

struct ScreenVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct ScreenCommand {
  std::shared_ptr<Texture> texture;  // never null: plain quads use Texture::White()
  bool clipped = false;
  ScreenRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class ScreenBatch {
 public:
  // Starts a new frame's list for a screen of this size; keeps the storage.
  void Reset(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Clip rectangles nest: a pushed one is cut to the one around it.
  void PushClipRect(ScreenRect rect);
  void PopClipRect();
  bool clipping() const { return !clipStack_.empty(); }

  void DrawRect(ScreenRect rect, glm::vec4 color);
  // `uv` is (u0, v0, u1, v1), v up from the bottom row of the image.
  void DrawTexture(ScreenRect rect, const std::shared_ptr<Texture>& texture,
                   glm::vec4 color = glm::vec4(1.0f),
                   glm::vec4 uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // Any four corners (bottom-left, bottom-right, top-right, top-left), for rotated or scaled
  // elements; the texture may be null for a plain colour.
  void DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color,
                const std::shared_ptr<Texture>& texture);

  const std::vector<ScreenVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<ScreenCommand>& commands() const { return commands_; }
  size_t quadCount() const { return indices_.size() / 6; }

 private:
  std::vector<ScreenVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<ScreenCommand> commands_;
  std::vector<ScreenRect> clipStack_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
