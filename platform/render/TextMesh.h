#pragma once
// TextMesh: a line or a few lines of text standing in the world, such as the "x10" on a goal.
// Drawn as an unlit, blended quad in the object's XY plane facing -Z. The windowed render pass
// renders the text into a texture (DejaVu Sans Bold) when it changes; headless runs never touch
// fonts, but the component and its text are the same.

#include "platform/core/Component.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class TextMesh : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Pixel size the glyphs are rendered at (sharpness, not size in the world).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  // World height of one line of text, before the transform's scale.
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  // Which point of the text block sits on the object's position.
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);

  // The text as a texture, rendered again after a change; null for empty text or when no font
  // is available. Only the windowed render pass calls it.
  const std::shared_ptr<Texture>& RenderedTexture();
  // World size of the rendered block (zero until RenderedTexture made one).
  glm::vec2 renderedSize() const;
  // Offset of the block's centre from the object's position, from the anchor.
  glm::vec2 AnchorOffset() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  std::string text_;
  int fontSize_ = 64;
  float characterSize_ = 1.0f;
  glm::vec4 color_{1.0f};
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  bool dirty_ = true;
  std::shared_ptr<Texture> texture_;
  float renderedLineHeight_ = 1.0f;  // pixels per line of the rendered texture
};

}  // namespace engine
