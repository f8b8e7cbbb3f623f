#pragma once
// Image: a UI graphic showing a sprite (a texture and its uv region), a plain colour, or a
// procedural rounded rectangle (no sprite and a corner radius: anti-aliased corners from a
// cached nine-sliced texture, so buttons and panels need no art).
//   Simple: the sprite over the whole rect (optionally keeping its aspect).
//   Sliced: nine-sliced by the sprite's border (rounded rectangles always are).
//   Filled: only the fillAmount (clamped to [0, 1]) part is drawn: horizontal (from the left
//   or right), vertical (from the bottom or top) or radial 360 (from the top, clockwise by
//   default), for progress bars and countdown rings. A filled rounded rectangle is cut the
//   same way.

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills start Left or Right, vertical ones Bottom or Top, radial ones at any side.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  // Also puts the origin at the method's usual side (left, bottom, top).
  void SetFillMethod(FillMethod method);
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // In canvas units; used when there is no sprite (0: square corners). Capped at half the
  // shorter side when drawn.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius < 0.0f ? 0.0f : radius; }

  // Sizes the rect to the sprite's pixels (100 sprite pixels per canvas unit at a sprite's
  // default pixelsPerUnit of 100).
  void SetNativeSize();

 protected:
  void Draw(const UiDrawContext& context) override;

 private:
  struct Cell {
    Rect rect;
    glm::vec4 uv;
  };
  // The rect's cells (1 or 9) with their uvs, and the texture to draw them with.
  int BuildCells(const Rect& rect, float pixelsPerUnit, Cell cells[9],
                 std::shared_ptr<Texture>& texture) const;
  Rect AspectRect(const Rect& rect) const;

  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0.0f;
};

}  // namespace engine
