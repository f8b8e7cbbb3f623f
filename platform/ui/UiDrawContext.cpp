/*
 * Turns shapes given in a graphic's local space into screen-space quads for the frame's batch.
 * Quad and Polygon send each corner through ToScreen but pass the colour on untouched, so a caller
 * applies Final first. The clip functions work on bare points and use none of the context's state.
 */
#include "platform/ui/UiDrawContext.h"

#include <cassert>

namespace engine {

glm::vec2 UiDrawContext::ToScreen(glm::vec2 local) const {
  // The offset is added before the matrix, so a shadow's shift rotates and scales with its
  // graphic.
  const glm::vec3 world(matrix * glm::vec4(local + offset, 0.0f, 1.0f));
  glm::vec2 screen(world);
  if (projection) projection->ToScreen(world, screen);
  return screen;
}

glm::vec4 UiDrawContext::Final(glm::vec4 color) const {
  glm::vec4 out = color;
  if (overrideColor) {
    // The effect replaces the RGB outright; only alpha can combine. With effect alpha 0.5, colour
    // alpha 0.5 and group alpha 0.5, the result is 0.125.
    out = glm::vec4(glm::vec3(effectColor), effectColor.w * (effectUsesAlpha ? color.w : 1.0f));
  }
  out.w *= alpha;
  return out;
}

void UiDrawContext::Quad(const Rect& rect, glm::vec4 uv, glm::vec4 color,
                         const std::shared_ptr<Texture>& texture) const {
  if (rect.width == 0.0f || rect.height == 0.0f || color.w <= 0.0f) return;
  const glm::vec2 corners[4] = {ToScreen(rect.min()), ToScreen({rect.x + rect.width, rect.y}),
                                ToScreen(rect.max()), ToScreen({rect.x, rect.y + rect.height})};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  batch->DrawQuad(corners, uvs, color, texture);
}

void UiDrawContext::Polygon(const glm::vec2* points, int count, const Rect& cell, glm::vec4 cellUv,
                            glm::vec4 color, const std::shared_ptr<Texture>& texture) const {
  assert(count <= kMaxPolygon && "polygon with too many corners");
  if (count < 3 || color.w <= 0.0f || cell.width == 0.0f || cell.height == 0.0f) return;
  auto uvOf = [&](glm::vec2 p) {
    // Dividing is possible because empty cells returned above. A cell at x 10, 20 wide, puts a
    // point at x 15 a quarter of the way along the u range.
    const glm::vec2 t = (p - cell.min()) / cell.size();
    return glm::vec2(cellUv.x + (cellUv.z - cellUv.x) * t.x,
                     cellUv.y + (cellUv.w - cellUv.y) * t.y);
  };
  // A fan from the first corner, one triangle (a quad with a doubled corner) per step.
  const glm::vec2 first = ToScreen(points[0]), firstUv = uvOf(points[0]);
  for (int i = 1; i + 1 < count; ++i) {
    const glm::vec2 b = ToScreen(points[i]), c = ToScreen(points[i + 1]);
    const glm::vec2 corners[4] = {first, b, c, c};
    const glm::vec2 uvs[4] = {firstUv, uvOf(points[i]), uvOf(points[i + 1]), uvOf(points[i + 1])};
    batch->DrawQuad(corners, uvs, color, texture);
  }
}

// Sutherland-Hodgman, one edge.
int ClipPolygonToHalfPlane(const glm::vec2* in, int count, glm::vec2 normal, float limit,
                           glm::vec2* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = in[i], b = in[(i + 1) % count];
    const float da = glm::dot(a, normal) - limit, db = glm::dot(b, normal) - limit;
    if (da <= 0.0f) out[n++] = a;
    // Strict comparisons keep a corner lying exactly on the edge from being written twice. With da
    // -1 and db 3, the crossing is a quarter of the way from a to b.
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
      out[n++] = a + (b - a) * (da / (da - db));
  }
  return n;
}

int ClipPolygonToRect(const glm::vec2* in, int count, const Rect& rect, glm::vec2* out) {
  glm::vec2 a[UiDrawContext::kMaxPolygon + 8], b[UiDrawContext::kMaxPolygon + 8];
  // Lower bounds are negated to fit the `<=` form: x >= rect.x becomes -x <= -rect.x. The passes
  // alternate buffers because each one still reads its first input corner after writing output.
  int n = ClipPolygonToHalfPlane(in, count, {-1.0f, 0.0f}, -rect.x, a);
  n = ClipPolygonToHalfPlane(a, n, {1.0f, 0.0f}, rect.x + rect.width, b);
  n = ClipPolygonToHalfPlane(b, n, {0.0f, -1.0f}, -rect.y, a);
  n = ClipPolygonToHalfPlane(a, n, {0.0f, 1.0f}, rect.y + rect.height, b);
  for (int i = 0; i < n; ++i) out[i] = b[i];
  return n;
}

}  // namespace engine
