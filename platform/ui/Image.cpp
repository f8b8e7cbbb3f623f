/*
 * Draws an image by first reducing it to at most nine textured cells, whatever its source, and
 * then emitting them by type. BuildCells chooses the texture and cuts the rect; Draw sends whole
 * cells, crops them to a strip for linear fills, or clips quarter-turn polygons against them for
 * radial ones. Since every fill works on the same cells, sprites and rounded rectangles share one
 * path. The cells are rebuilt at each draw, so the setters only store values.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RoundedCorners.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Canvas units per sprite pixel for a sprite of 100 pixels per unit, as the canvas expects.
constexpr float kReferencePixelsPerUnit = 100.0f;

// Four cuts along one axis for nine-slicing; borders that do not fit shrink in proportion.
void Cuts(float start, float length, float lo, float hi, float out[4]) {
  const float total = lo + hi;
  // Borders 30 and 10 in a length of 20 become 15 and 5. The two inner cuts then meet, leaving an
  // empty middle that BuildCells drops.
  if (total > length && total > 0.0f) {
    const float k = length / total;
    lo *= k;
    hi *= k;
  }
  out[0] = start;
  out[1] = start + lo;
  out[2] = start + length - hi;
  out[3] = start + length;
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that only share an edge do not count as overlapping, and out is left unwritten.
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Unit directions with y pointing up, used as the starting edge of a radial sweep.
glm::vec2 OriginDirection(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Left:
      return {-1.0f, 0.0f};
    case FillOrigin::Right:
      return {1.0f, 0.0f};
    case FillOrigin::Bottom:
      return {0.0f, -1.0f};
    case FillOrigin::Top:
      break;
  }
  return {0.0f, 1.0f};
}

}  // namespace

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  // The origin is reset even when the method is unchanged, so SetFillOrigin has to be called after
  // this.
  fillOrigin_ = method == FillMethod::Horizontal ? FillOrigin::Left
                : method == FillMethod::Vertical ? FillOrigin::Bottom
                                                 : FillOrigin::Top;
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  if (!sprite_ || sprite_.pixelsPerUnit <= 0.0f) return;
  // A 200 x 50 pixel sprite at 50 pixels per unit is scaled by 2, to 400 x 100.
  rectTransform().SetSize(sprite_.pixelSize() * (kReferencePixelsPerUnit / sprite_.pixelsPerUnit));
}

Rect Image::AspectRect(const Rect& rect) const {
  const glm::vec2 native = sprite_.pixelSize();
  if (native.x <= 0.0f || native.y <= 0.0f) return rect;
  const float aspect = native.x / native.y;
  Rect fitted = rect;
  // A square sprite in a 200 x 100 rect takes this branch: width 100, moved in by 50. Draw has
  // already turned away empty rects, so the height is not zero.
  if (rect.width / rect.height > aspect) {
    fitted.width = rect.height * aspect;
    fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
  } else {
    fitted.height = rect.width / aspect;
    fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
  }
  return fitted;
}

int Image::BuildCells(const Rect& rect, float pixelsPerUnit, Cell cells[9],
                      std::shared_ptr<Texture>& texture) const {
  float xs[4], ys[4], us[4], vs[4];
  if (sprite_) {
    texture = sprite_.texture;
    const glm::vec4 uv = sprite_.uv;
    const glm::vec4 border = sprite_.border;
    const bool sliced = type_ == ImageType::Sliced &&
                        (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f);
    if (!sliced) {
      cells[0] = {rect, uv};
      return 1;
    }
    const float unitsPerPixel =
        sprite_.pixelsPerUnit > 0.0f ? kReferencePixelsPerUnit / sprite_.pixelsPerUnit : 1.0f;
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    // Positions need the border in canvas units, while the uvs below divide the same border by the
    // texture's pixels. When Cuts shrinks a border its uvs stay whole, so corners are scaled down,
    // not cropped.
    Cuts(rect.x, rect.width, border.x * unitsPerPixel, border.z * unitsPerPixel, xs);
    Cuts(rect.y, rect.height, border.y * unitsPerPixel, border.w * unitsPerPixel, ys);
    us[0] = uv.x, us[1] = uv.x + border.x / tw, us[2] = uv.z - border.z / tw, us[3] = uv.z;
    vs[0] = uv.y, vs[1] = uv.y + border.y / th, vs[2] = uv.w - border.w / th, vs[3] = uv.w;
  } else if (cornerRadius_ > 0.0f) {
    // A radius of 40 on a 100 x 60 rect is capped at 30. The texture is requested in screen
    // pixels, so 30 units at 2 pixels per unit ask for 60.
    const float radius = std::min({cornerRadius_, rect.width * 0.5f, rect.height * 0.5f});
    const RoundedCornerTexture corners =
        RoundedCorners(static_cast<int>(std::lround(radius * pixelsPerUnit)));
    texture = corners.texture;
    Cuts(rect.x, rect.width, radius, radius, xs);
    Cuts(rect.y, rect.height, radius, radius, ys);
    us[0] = vs[0] = 0.0f;
    us[1] = vs[1] = corners.innerUv;
    us[2] = vs[2] = 1.0f - corners.innerUv;
    us[3] = vs[3] = 1.0f;
  } else {
    texture = Texture::White();
    cells[0] = {rect, {0.0f, 0.0f, 1.0f, 1.0f}};
    return 1;
  }
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Skipping empty cells means the count can be below nine, and the uv maths in Draw never
      // divides by a zero cell size.
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      cells[n++] = {cell, {us[i], vs[j], us[i + 1], vs[j + 1]}};
    }
  }
  return n;
}

void Image::Draw(const UiDrawContext& context) {
  Rect rect = context.rect;
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  if (sprite_ && preserveAspect_ && type_ != ImageType::Sliced) rect = AspectRect(rect);
  const glm::vec4 color = context.Final(DrawColor());
  // Tested on the final colour, before any texture is looked up.
  if (color.w <= 0.0f) return;
  Cell cells[9];
  std::shared_ptr<Texture> texture;
  const int count = BuildCells(rect, context.pixelsPerUnit(), cells, texture);

  if (type_ != ImageType::Filled) {
    for (int i = 0; i < count; ++i) context.Quad(cells[i].rect, cells[i].uv, color, texture);
    return;
  }
  if (fillAmount_ <= 0.0f) return;

  if (fillMethod_ != FillMethod::Radial360) {
    Rect region = rect;
    if (fillMethod_ == FillMethod::Horizontal) {
      region.width = rect.width * fillAmount_;
      // A quarter fill of a 200 wide rect is 50 wide; from the right it starts 150 in.
      if (fillOrigin_ == FillOrigin::Right) region.x = rect.x + rect.width - region.width;
    } else {
      region.height = rect.height * fillAmount_;
      if (fillOrigin_ == FillOrigin::Top) region.y = rect.y + rect.height - region.height;
    }
    for (int i = 0; i < count; ++i) {
      Rect part;
      if (!Intersect(cells[i].rect, region, part)) continue;
      const Rect& c = cells[i].rect;
      const glm::vec4 uv = cells[i].uv;
      // The uvs are cut in the same proportion as the cell, so the fill reveals the picture
      // without squeezing it. A cell 40 wide with u from 0 to 0.5, cut at 30, ends at u = 0.375.
      const float u0 = uv.x + (uv.z - uv.x) * (part.x - c.x) / c.width;
      const float u1 = uv.x + (uv.z - uv.x) * (part.x + part.width - c.x) / c.width;
      const float v0 = uv.y + (uv.w - uv.y) * (part.y - c.y) / c.height;
      const float v1 = uv.y + (uv.w - uv.y) * (part.y + part.height - c.y) / c.height;
      context.Quad(part, {u0, v0, u1, v1}, color, texture);
    }
    return;
  }

  // Radial: the swept angle in up to four quarter turns, each a convex piece of one quadrant,
  // worked out in the rect's normalised square (so 1/8 reaches a corner whatever the aspect).
  const glm::vec2 centre = rect.center(), half = rect.size() * 0.5f;
  // A fill of 0.625 is 225 degrees: two full quarters, one of 45 degrees, then the loop stops.
  const float angle = fillAmount_ * 360.0f;
  // Clockwise turns up (0, 1) into right (1, 0); otherwise it becomes left (-1, 0).
  auto turn = [this](glm::vec2 d) {
    return fillClockwise_ ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
  };
  glm::vec2 from = OriginDirection(fillOrigin_);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const float sweep = std::min(angle - 90.0f * static_cast<float>(quarter), 90.0f);
    if (sweep <= 0.0f) break;
    const glm::vec2 to = turn(from);
    // Centre, starting side, corner and ending side, in order around one quadrant.
    const glm::vec2 square[4] = {{0.0f, 0.0f}, from, from + to, to};
    glm::vec2 piece[UiDrawContext::kMaxPolygon];
    int n = 4;
    std::copy(square, square + 4, piece);
    if (sweep < 90.0f) {
      const float r = glm::radians(sweep);
      // The edge is where the sweep stops. Taking from's part along it away leaves a vector at
      // right angles, pointing into the swept side: at 45 degrees clockwise from the top, back is
      // (-0.5, 0.5).
      const glm::vec2 edge = from * std::cos(r) + to * std::sin(r);
      // Keep the side of the edge that the sweep has passed over (where `from` lies).
      const glm::vec2 back = from - glm::dot(from, edge) * edge;
      n = ClipPolygonToHalfPlane(square, 4, -back, 0.0f, piece);
    }
    // Scaling comes after the angular cut, which is only right in the normalised square.
    for (int i = 0; i < n; ++i) piece[i] = centre + piece[i] * half;
    // Each cell maps its own uvs, so the piece is clipped to every cell separately.
    for (int i = 0; i < count; ++i) {
      glm::vec2 clipped[UiDrawContext::kMaxPolygon];
      const int m = ClipPolygonToRect(piece, n, cells[i].rect, clipped);
      context.Polygon(clipped, m, cells[i].rect, cells[i].uv, color, texture);
    }
    from = to;
  }
}

}  // namespace engine
