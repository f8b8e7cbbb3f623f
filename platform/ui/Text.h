#pragma once
// Text: a UI graphic showing a string in the game's face (DejaVu Sans Bold by default, or the
// regular weight), at a font size in canvas units, aligned at one of nine anchors inside its
// rect, wrapping at the rect's width or running over it, optionally shrinking to fit (best fit).
// The string is rasterised into a texture only when what is shown changes (text, size, weight,
// alignment, wrap width, or the screen scale), never every frame; a text that counts up renders
// once per new value. Headless runs measure (preferredWidth/Height) with the same fonts and
// draw nothing.

#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Canvas units (at least 1).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
  // Truncate drops the lines that do not fit the rect's height; Overflow (the default, so a
  // box drawn a little small never hides its text) lets them run over.
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
  // Best fit: the largest size in [min, max] at which the text fits the rect (fontSize is
  // then unused).
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool fit) { bestFit_ = fit; }
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 60;

  // Width of the unwrapped text at fontSize, in canvas units (0 without a font).
  float preferredWidth() const;
  // Height of the text at fontSize wrapped to the rect's width (unwrapped with Overflow).
  float preferredHeight() const;
  // The size the last draw used (the best-fit answer when best fit is on).
  int shownFontSize() const { return shownSize_; }
  // Rasterisations so far; the texture is rebuilt only when what is shown changed.
  int renderCount() const { return renderCount_; }
  const std::shared_ptr<Texture>& renderedTexture() const { return texture_; }

 protected:
  void Draw(const UiDrawContext& context) override;

 private:
  int BestFitSize(const Rect& rect, float pixelsPerUnit);
  void Rasterise(int pixelSize, int wrapPixels, int maxHeightPixels);

  std::string text_;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bold_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Overflow;
  bool bestFit_ = false;

  // What the texture shows; a draw that wants something else rasterises again.
  bool dirty_ = true;
  int renderedPixels_ = 0;
  int renderedWrap_ = -1;
  int renderedMaxHeight_ = -1;
  std::shared_ptr<Texture> texture_;
  int renderCount_ = 0;
  int shownSize_ = 0;
  // The best-fit answer and what it was worked out for.
  int fitSize_ = 0;
  glm::vec2 fitRect_{-1.0f};
  float fitScale_ = -1.0f;
  int fitMin_ = 0, fitMax_ = 0;
};

}  // namespace engine
