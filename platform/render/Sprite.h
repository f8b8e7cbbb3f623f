#pragma once
// Sprite: a rectangle of a texture with the facts needed to show it: its uv region, how many
// pixels make one world unit, its pivot and (for sliced UI images) its border.

#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture{};
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // (u0, v0, u1, v1), v up from the bottom row
  float pixelsPerUnit = 100.0f;
  glm::vec2 pivot{0.5f, 0.5f};  // normalised, from the bottom-left
  glm::vec4 border{0.0f};       // left, bottom, right, top in pixels
  std::string name{};

  static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f) {
    Sprite sprite;
    sprite.name = texture ? texture->name() : std::string();
    sprite.texture = std::move(texture);
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
  }
  // The region's size in texture pixels.
  glm::vec2 pixelSize() const {
    if (!texture) return glm::vec2(0.0f);
    return {(uv.z - uv.x) * static_cast<float>(texture->width()),
            (uv.w - uv.y) * static_cast<float>(texture->height())};
  }
  explicit operator bool() const { return texture != nullptr; }
};

}  // namespace engine
