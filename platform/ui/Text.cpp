/*
 * Lays a string out, rasterises it to a texture and draws that as one quad. Draw works out the
 * pixel size, wrap width and height limit from the rect and the canvas scale, and calls Rasterise
 * when one of them differs from the last time or dirty_ is set. Setters therefore mark dirty_ just
 * for what those three numbers do not show, such as the text or weight. Best fit adds a cached
 * size search before that check.
 */
#include "platform/ui/Text.h"

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

TextAlignment HorizontalOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return TextAlignment::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TextAlignment::Right;
    default:
      return TextAlignment::Center;
  }
}

// Where the block sits in the rect: x from the left, y from the bottom.
glm::vec2 AnchorFraction(TextAnchor anchor) {
  // Relies on the enum running in reading order from the upper left: index % 3 is the column and
  // index / 3 the row from the top. Index 5 gives x = 1 and y = 0.5.
  const int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

// The lines of `laidOut` that fit `maxHeight` pixels (all of them for 0).
std::string_view KeepLines(std::string_view laidOut, int lineHeight, int maxHeight) {
  // A negative height means no limit, while a height below one line, zero included, keeps nothing.
  if (maxHeight < 0 || lineHeight <= 0) return laidOut;
  const int lines = maxHeight / lineHeight;
  if (lines <= 0) return {};
  size_t end = 0;
  for (int i = 0; i < lines; ++i) {
    end = laidOut.find('\n', end);
    if (end == std::string_view::npos) return laidOut;
    // Steps past each newline except the last one, where the cut falls. With 20 pixel lines and a
    // height of 50, two lines are kept, without the newline after the second.
    if (i + 1 < lines) ++end;
  }
  return laidOut.substr(0, end);
}

}  // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::SetFontSize(int size) {
  // No dirty_ here: Draw notices the new size through its pixel size.
  fontSize_ = std::max(1, size);
}

void Text::SetAlignment(TextAnchor alignment) {
  // Only the horizontal side is baked into the bitmap. The vertical side just moves the quad, so
  // changing it needs no new texture.
  if (HorizontalOf(alignment) != HorizontalOf(alignment_)) dirty_ = true;
  alignment_ = alignment;
}

void Text::SetBold(bool bold) {
  if (bold != bold_) dirty_ = true;
  bold_ = bold;
}

float Text::preferredWidth() const {
  // The font size is used directly as a pixel size, so the measured pixels count as canvas units.
  const std::shared_ptr<Font> font = UiFont(fontSize_, bold_);
  return font ? static_cast<float>(font->Measure(text_).x) : 0.0f;
}

float Text::preferredHeight() const {
  const std::shared_ptr<Font> font = UiFont(fontSize_, bold_);
  if (!font || text_.empty()) return 0.0f;
  if (horizontalOverflow_ == HorizontalWrapMode::Overflow)
    return static_cast<float>(font->Measure(text_).y);
  const int width = std::max(1, static_cast<int>(std::floor(rectTransform().rect().width)));
  return static_cast<float>(font->Measure(WrapText(*font, text_, width)).y);
}

int Text::BestFitSize(const Rect& rect, float pixelsPerUnit) {
  const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  // If the minimum is above the maximum, the range shrinks to the maximum alone.
  const int hi = std::max(lo, resizeTextMaxSize);
  // dirty_ stands in for changed text or weight here. Rasterise clears it, so Draw has to ask for
  // the size before rasterising.
  if (!dirty_ && fitRect_ == rect.size() && fitScale_ == pixelsPerUnit && fitMin_ == lo &&
      fitMax_ == hi)
    return fitSize_;
  const float maxW = rect.width * pixelsPerUnit, maxH = rect.height * pixelsPerUnit;
  auto fits = [&](int size) {
    const std::shared_ptr<Font> font =
        UiFont(static_cast<int>(std::lround(size * pixelsPerUnit)), bold_);
    if (!font) return true;
    const glm::ivec2 m =
        horizontalOverflow_ == HorizontalWrapMode::Wrap
            ? font->Measure(WrapText(*font, text_, std::max(1, static_cast<int>(maxW))))
            : font->Measure(text_);
    return static_cast<float>(m.x) <= maxW && static_cast<float>(m.y) <= maxH;
  };
  // The largest size that fits, by bisection (fitting shrinks as the size grows).
  int best = lo, a = lo, b = hi;
  while (a <= b) {
    const int mid = (a + b) / 2;
    if (fits(mid)) {
      best = mid;
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  fitSize_ = best;
  fitRect_ = rect.size();
  fitScale_ = pixelsPerUnit;
  fitMin_ = lo;
  fitMax_ = hi;
  return best;
}

void Text::Rasterise(int pixelSize, int wrapPixels, int maxHeightPixels) {
  // The request is recorded before the early returns, so empty text or a missing font is not tried
  // again on each draw.
  dirty_ = false;
  renderedPixels_ = pixelSize;
  renderedWrap_ = wrapPixels;
  renderedMaxHeight_ = maxHeightPixels;
  const std::shared_ptr<Font> font = UiFont(pixelSize, bold_);
  if (!font || text_.empty()) {
    texture_.reset();
    return;
  }
  const std::string laidOut = wrapPixels > 0 ? WrapText(*font, text_, wrapPixels) : text_;
  // kept is a view into laidOut, which has to stay alive until Render has read it.
  const std::string_view kept = KeepLines(laidOut, font->lineHeight(), maxHeightPixels);
  TextBitmap bitmap = font->Render(kept, HorizontalOf(alignment_));
  ++renderCount_;
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    texture_.reset();
    return;
  }
  if (texture_) {
    // The existing texture object is refilled, so holders of renderedTexture() see the new text.
    texture_->SetPixels(bitmap.width, bitmap.height, bitmap.rgba);
  } else {
    texture_ = Texture::Create(bitmap.width, bitmap.height, bitmap.rgba, {}, "ui/text");
  }
}

void Text::Draw(const UiDrawContext& context) {
  const Rect& rect = context.rect;
  const float ppu = context.pixelsPerUnit();
  const int size = bestFit_ ? BestFitSize(rect, ppu) : fontSize_;
  shownSize_ = size;
  // Rasterised at screen resolution: size 40 at 1.5 pixels per unit makes a 60 pixel font.
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ppu)));
  // 0 tells Rasterise not to wrap, so a real width is kept at 1 or more. For the height, 0 is a
  // real limit and -1 means none.
  const int wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap
                       ? std::max(1, static_cast<int>(std::floor(rect.width * ppu + 0.5f)))
                       : 0;
  const int maxHeight = verticalOverflow_ == VerticalWrapMode::Truncate
                            ? std::max(0, static_cast<int>(std::floor(rect.height * ppu + 0.5f)))
                            : -1;
  if (dirty_ || pixels != renderedPixels_ || wrap != renderedWrap_ ||
      maxHeight != renderedMaxHeight_)
    Rasterise(pixels, wrap, maxHeight);
  if (!texture_) return;

  // Bitmap pixels go back to canvas units here, which undoes the scale applied to the font size.
  const glm::vec2 block =
      glm::vec2(static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) /
      ppu;
  const glm::vec2 at = AnchorFraction(alignment_);
  // The anchor fraction shares out the free space: a 40 high block in a 100 high rect starts 60 up
  // when anchored at the top. A block larger than the rect makes the space negative and hangs over
  // the side away from its anchor.
  glm::vec2 corner = rect.min() + (rect.size() - block) * at;
  // On an unrotated overlay the block lands on whole pixels, so glyphs stay sharp.
  const glm::mat4& m = context.matrix;
  if (context.projection && !context.projection->world && m[0].y == 0.0f && m[1].x == 0.0f &&
      m[0].x != 0.0f && m[1].y != 0.0f) {
    const glm::vec2 screen = context.ToScreen(corner);
    // The rounding error is in screen pixels, so it is divided by the matrix scale to get local
    // units. The nonzero tests above protect this division.
    corner += (glm::round(screen) - screen) / glm::vec2(m[0].x, m[1].y);
  }
  context.Quad({corner.x, corner.y, block.x, block.y}, {0.0f, 0.0f, 1.0f, 1.0f},
               context.Final(DrawColor()), texture_);
}

}  // namespace engine
