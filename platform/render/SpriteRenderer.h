#pragma once
// SpriteRenderer: a sprite shown as a flat quad in the world (in the object's XY plane, facing
// -Z), tinted by a colour, unlit and blended; nothing is drawn without a sprite.

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class SpriteRenderer : public Component {
 public:
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  // Blended things draw in increasing order (higher on top), far to near within one order.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // World size before the transform's scale: the one set, else the sprite's pixels divided by
  // its pixels per unit.
  glm::vec2 size() const;
  // A size of zero goes back to the sprite's own.
  void SetSize(glm::vec2 size) { size_ = size; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  Sprite sprite_;
  glm::vec4 color_{1.0f};
  glm::vec2 size_{0.0f};
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
};

}  // namespace engine
