#pragma once
// UiDrawContext: how one graphic's local rect space maps onto the screen for one draw, and the
// few shapes graphics emit through it: axis-aligned quads of the local space and convex
// polygons with a linear uv map over a cell (fills, slices). Everything lands in the frame's
// ScreenBatch as quads; a triangle is a quad with a repeated corner.

#include "platform/render/ScreenBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Texture;

struct UiDrawContext {
  ScreenBatch* batch = nullptr;
  glm::mat4 matrix{1.0f};  // the graphic's local space to its canvas's world space
  Rect rect;               // the graphic's rect in its local space
  const CanvasProjection* projection = nullptr;
  float alpha = 1.0f;      // what the canvas groups above leave
  glm::vec2 offset{0.0f};  // shifts everything drawn, in local units (shadows)
  bool overrideColor = false;
  glm::vec4 effectColor{1.0f};
  bool effectUsesAlpha = true;

  glm::vec2 ToScreen(glm::vec2 local) const;
  // The colour a graphic of colour `color` is drawn in (the effect colour while drawing a
  // shadow), with the groups' alpha applied.
  glm::vec4 Final(glm::vec4 color) const;
  // Screen pixels per local unit for rasters (text, corners).
  float pixelsPerUnit() const { return projection ? projection->pixelsPerUnit : 1.0f; }

  // `rect` in local units, `uv` as (u0, v0, u1, v1); `color` is final (see Final).
  void Quad(const Rect& rect, glm::vec4 uv, glm::vec4 color,
            const std::shared_ptr<Texture>& texture) const;
  // A convex polygon (at most kMaxPolygon corners) lying in `cell`, whose uvs run linearly
  // from `cellUv`'s first corner at the cell's bottom-left to its second at the top-right.
  void Polygon(const glm::vec2* points, int count, const Rect& cell, glm::vec4 cellUv,
               glm::vec4 color, const std::shared_ptr<Texture>& texture) const;

  static constexpr int kMaxPolygon = 16;
};

// Keeps the part of the convex polygon `in` where dot(p, normal) <= limit; writes at most
// count + 1 corners to `out` and returns how many.
int ClipPolygonToHalfPlane(const glm::vec2* in, int count, glm::vec2 normal, float limit,
                           glm::vec2* out);
// Cuts the convex polygon `in` to `rect`; writes at most count + 4 corners to `out` and
// returns how many (0 when nothing is left).
int ClipPolygonToRect(const glm::vec2* in, int count, const Rect& rect, glm::vec2* out);

}  // namespace engine
