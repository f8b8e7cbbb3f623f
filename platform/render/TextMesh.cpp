/*
 * Turns text into a texture on demand and measures the quad that shows it. Setters that alter the
 * glyph image mark it dirty only on a real change, and RenderedTexture must run before the size
 * and anchor offset reflect it.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/LiveList.h"

#include <algorithm>

namespace engine {

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::SetFontSize(int pixels) {
  pixels = std::clamp(pixels, 4, 512);
  if (pixels == fontSize_) return;
  fontSize_ = pixels;
  dirty_ = true;
}

void TextMesh::SetAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  dirty_ = true;
}

const std::shared_ptr<Texture>& TextMesh::RenderedTexture() {
  if (!dirty_) return texture_;
  // Cleared before the work, so empty text or a missing font is not tried again until a setter
  // marks it dirty.
  dirty_ = false;
  texture_.reset();
  if (text_.empty()) return texture_;
  auto font = Font::Default(fontSize_);
  if (!font) return texture_;
  TextBitmap bitmap = font->Render(text_, alignment_);
  if (bitmap.width == 0 || bitmap.height == 0) return texture_;
  texture_ = Texture::Create(bitmap.width, bitmap.height, bitmap.rgba, {}, "Text " + text_);
  renderedLineHeight_ = static_cast<float>(std::max(font->lineHeight(), 1));
  return texture_;
}

glm::vec2 TextMesh::renderedSize() const {
  if (!texture_) return glm::vec2(0.0f);
  const float height =
      characterSize_ * static_cast<float>(texture_->height()) / renderedLineHeight_;
  return {height * static_cast<float>(texture_->width()) / static_cast<float>(texture_->height()),
          height};
}

glm::vec2 TextMesh::AnchorOffset() const {
  const int index = static_cast<int>(anchor_);
  // Relies on the enumerator order: UpperLeft is 0, giving (+w/2, -h/2), so the block hangs to the
  // right of and below the position.
  const int column = index % 3, row = index / 3;  // row 0 = upper
  const glm::vec2 size = renderedSize();
  return {static_cast<float>(1 - column) * size.x * 0.5f,
          static_cast<float>(row - 1) * size.y * 0.5f};
}

void TextMesh::OnEnable() {
  LiveList<TextMesh>::Add(this);
}
void TextMesh::OnDisable() {
  LiveList<TextMesh>::Remove(this);
}

}  // namespace engine
