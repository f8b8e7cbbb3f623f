/*
 * Collects positions, normals and uvs in parallel arrays plus one index list, which Build copies
 * into a Mesh. Each shape notes the current vertex count as its base, appends its own vertices and
 * offsets its indices by that base, so shapes can be added one after another. Polygons and
 * extrusion caps are flattened to 2D and share the ear clipper, whose counter-clockwise output
 * decides which way the faces look. Transform acts on everything added so far, so call it before
 * adding parts that should stay put.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross2(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise points. The modulo closes the outline: the unit
// square's terms 0, 1, 1, 0 halve to an area of 1.
float SignedArea(std::span<const glm::vec2> pts) {
  float area = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) area += Cross2(pts[i], pts[(i + 1) % pts.size()]);
  return area * 0.5f;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so an ear whose edge
// touches another corner is refused.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f &&
         Cross2(a - c, p - c) >= 0.0f;
}

}  // namespace

// Cuts off one convex, empty corner at a time. For the unit square, corner 0 goes first as (3, 0,
// 1), leaving (1, 2, 3) as the last triangle.
std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> outline) {
  std::vector<uint32_t> out;
  if (outline.size() < 3) return out;
  std::vector<uint32_t> ring(outline.size());
  for (uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
  // Only the ring of indices is reversed, so the triangles still refer to the caller's point
  // order.
  if (SignedArea(outline) < 0.0f) std::reverse(ring.begin(), ring.end());

  // Scale the collinearity tolerance with the polygon so tiny and huge outlines behave alike.
  glm::vec2 lo = outline[0], hi = outline[0];
  for (auto p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 span = hi - lo;
  // Turns are twice a corner triangle's area, so the tolerance scales with the box area: a 10 by
  // 10 outline gives 1e-5. The inner floor keeps it above zero for a flat box.
  const float eps = 1e-7f * std::max(span.x * span.y, 1e-12f);

  // Each pass removes one point or returns, so the loop ends.
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      const uint32_t ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
      const glm::vec2 a = outline[ip], b = outline[ic], c = outline[in];
      const float turn = Cross2(b - a, c - b);
      // Tested before the reflex check so that slightly negative turns are dropped as well. A
      // repeated point also lands here, because its zero-length edge makes the turn 0.
      if (std::abs(turn) <= eps) {
        // A straight-through point adds no area: drop it.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      if (turn < 0.0f) continue;  // reflex corner
      bool empty = true;
      for (size_t k = 0; k < m && empty; ++k) {
        const uint32_t j = ring[k];
        if (j == ip || j == ic || j == in) continue;
        // Another index may hold the same position as a corner. InTriangle would count it as
        // inside and block the ear, so it is passed over.
        if (outline[j] == a || outline[j] == b || outline[j] == c) continue;
        if (InTriangle(outline[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ip, ic, in});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      // Only a self-touching outline gets here; a fan keeps the face closed.
      for (size_t i = 1; i + 1 < ring.size(); ++i)
        out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
      return out;
    }
  }
  // The last three points may be flat too, and then add nothing.
  if (Cross2(outline[ring[1]] - outline[ring[0]], outline[ring[2]] - outline[ring[1]]) > eps)
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  positions_.push_back(position);
  normals_.push_back(normal);
  uvs_.push_back(uv);
  return static_cast<uint32_t>(positions_.size() - 1);
}

// Indices are not checked here; Mesh::IsValid on the built mesh finds those out of range.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

// Splits along a to c, so that diagonal must lie inside the face.
void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddPolygon(std::span<const glm::vec3> points) {
  if (points.size() < 3) return;
  // Newell's normal copes with concave outlines and slightly non-planar input.
  glm::vec3 normal(0.0f);
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 p = points[i], q = points[(i + 1) % points.size()];
    normal +=
        glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  // The sum is twice the area vector, (0, 0, 2) for a counter-clockwise unit square in XY. Near
  // zero there is no direction to normalise, so nothing is added.
  if (glm::length(normal) < 1e-12f) return;
  normal = glm::normalize(normal);
  // The helper must not run parallel to the normal, or the cross product below would vanish.
  const glm::vec3 helper = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, normal));
  const glm::vec3 v = glm::cross(normal, u);
  std::vector<glm::vec2> flat(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    flat[i] = {glm::dot(points[i], u), glm::dot(points[i], v)};
  glm::vec2 lo = flat[0], hi = flat[0];
  for (auto p : flat) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-12f));
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  for (size_t i = 0; i < points.size(); ++i) AddVertex(points[i], normal, (flat[i] - lo) / extent);
  // (u, v, normal) is right-handed, so counter-clockwise in (u, v) faces along the normal.
  const auto tris = TriangulatePolygon(flat);
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
}

// Expects a positive depth: a negative one would swap the cap positions and turn the side winding
// inwards. Caps and sides have separate vertices, which keeps the rim between them hard.
void MeshBuilder::AddExtrusion(std::span<const glm::vec2> outline, float depth, bool smoothSides) {
  if (outline.size() < 3) return;
  std::vector<glm::vec2> ring(outline.begin(), outline.end());
  if (SignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
  const size_t n = ring.size();
  const float zf = -depth * 0.5f, zb = depth * 0.5f;

  glm::vec2 lo = ring[0], hi = ring[0];
  for (auto p : ring) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-12f));
  const auto tris = TriangulatePolygon(ring);

  // Front cap faces -Z, back cap +Z; the counter-clockwise triangles face +Z as they come.
  const uint32_t front = static_cast<uint32_t>(positions_.size());
  // Seen from its own side +X runs rightwards on the front cap and leftwards on the back.
  for (auto p : ring) AddVertex({p, zf}, {0, 0, -1}, (p - lo) / extent);
  const uint32_t back = static_cast<uint32_t>(positions_.size());
  for (auto p : ring) {
    const glm::vec2 uv = (p - lo) / extent;
    AddVertex({p, zb}, {0, 0, 1}, {1.0f - uv.x, uv.y});
  }
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    // Swapping the last two indices turns this copy of the triangle to face -Z.
    AddTriangle(front + tris[i], front + tris[i + 2], front + tris[i + 1]);
    AddTriangle(back + tris[i], back + tris[i + 1], back + tris[i + 2]);
  }

  std::vector<glm::vec3> edgeNormal(n);
  float perimeter = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 d = ring[(i + 1) % n] - ring[i];
    perimeter += glm::length(d);
    const float len = glm::length(d);
    // The edge turned clockwise points outwards on a counter-clockwise ring: (1, 0) along the
    // bottom gives (0, -1). Repeated points leave a zero normal, which adds nothing to a
    // neighbour's sum.
    edgeNormal[i] = len > 0.0f ? glm::vec3(d.y / len, -d.x / len, 0.0f) : glm::vec3(0.0f);
  }
  float along = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const float len = glm::length(ring[j] - ring[i]);
    if (len <= 0.0f) continue;
    glm::vec3 ni = edgeNormal[i], nj = edgeNormal[i];
    if (smoothSides) {
      const glm::vec3 si = edgeNormal[(i + n - 1) % n] + edgeNormal[i];
      const glm::vec3 sj = edgeNormal[i] + edgeNormal[j];
      // Opposite normals, as at a spike, cancel out; the edge then keeps its own normal.
      if (glm::length(si) > 1e-6f) ni = glm::normalize(si);
      if (glm::length(sj) > 1e-6f) nj = glm::normalize(sj);
    }
    // u follows the distance walked round the outline, so the second side of a unit square spans
    // 0.25 to 0.5. The perimeter cannot be zero here, as empty edges were skipped.
    const float u0 = along / perimeter, u1 = (along + len) / perimeter;
    along += len;
    const uint32_t a = AddVertex({ring[i], zf}, ni, {u0, 0.0f});
    const uint32_t b = AddVertex({ring[j], zf}, nj, {u1, 0.0f});
    const uint32_t c = AddVertex({ring[j], zb}, nj, {u1, 1.0f});
    const uint32_t d = AddVertex({ring[i], zb}, ni, {u0, 1.0f});
    AddQuad(a, b, c, d);
  }
}

void MeshBuilder::AddLathe(std::span<const glm::vec2> profile, int segments, float startDegrees,
                           float sweepDegrees) {
  if (profile.size() < 2 || segments < 1) return;
  const size_t rows = profile.size();
  // Per-point normals in the (radius, height) plane: the mean of the non-empty neighbouring
  // segments, so a repeated point keeps a crease.
  std::vector<glm::vec2> pn(rows, glm::vec2(0.0f));
  std::vector<float> vAlong(rows, 0.0f);
  for (size_t i = 0; i + 1 < rows; ++i) {
    const glm::vec2 d = profile[i + 1] - profile[i];
    const float len = glm::length(d);
    vAlong[i + 1] = vAlong[i] + len;
    if (len <= 0.0f) continue;
    // Points away from the axis when the profile climbs. For (0,0), (1,0), (1,0), (1,2) the two
    // middle points get (0, -1) and (1, 0); unrepeated, that corner would blend to about (0.71,
    // -0.71).
    const glm::vec2 n(d.y / len, -d.x / len);
    pn[i] += n;
    pn[i + 1] += n;
  }
  for (auto& n : pn) n = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec2(1.0f, 0.0f);
  const float total = std::max(vAlong.back(), 1e-12f);

  const uint32_t base = static_cast<uint32_t>(positions_.size());
  const float start = glm::radians(startDegrees), sweep = glm::radians(sweepDegrees);
  for (size_t i = 0; i < rows; ++i) {
    // Runs one column past the segment count: a full turn ends where it began, but needs its own
    // vertices there for u = 1 beside u = 0.
    for (int s = 0; s <= segments; ++s) {
      const float phi = start + sweep * static_cast<float>(s) / static_cast<float>(segments);
      const float sn = std::sin(phi), cs = std::cos(phi);
      AddVertex({profile[i].x * sn, profile[i].y, profile[i].x * cs},
                {pn[i].x * sn, pn[i].y, pn[i].x * cs},
                {static_cast<float>(s) / static_cast<float>(segments), vAlong[i] / total});
    }
  }
  const uint32_t cols = static_cast<uint32_t>(segments) + 1;
  for (uint32_t i = 0; i + 1 < rows; ++i) {
    if (profile[i] == profile[i + 1]) continue;  // a crease: no band between the copies
    // At radius 0 a whole row falls on one point, so one triangle of each quad would have no area
    // and is left out.
    const bool bottomPole = profile[i].x <= 0.0f, topPole = profile[i + 1].x <= 0.0f;
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + i * cols + s, b = a + 1;
      const uint32_t d = base + (i + 1) * cols + s, c = d + 1;
      if (!bottomPole) AddTriangle(a, b, c);
      if (!topPole) AddTriangle(a, c, d);
    }
  }
}

void MeshBuilder::Transform(const glm::mat4& m) {
  // The inverse transpose keeps normals perpendicular under uneven scaling; the 3 by 3 part leaves
  // out translation.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& p : positions_) p = glm::vec3(m * glm::vec4(p, 1.0f));
  for (auto& n : normals_) {
    const glm::vec3 t = nm * n;
    n = glm::length(t) > 1e-12f ? glm::normalize(t) : n;
  }
  // A mirroring transform turns every face inside out; swap the winding back.
  if (glm::determinant(glm::mat3(m)) < 0.0f)
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) std::swap(indices_[i + 1], indices_[i + 2]);
}

// Copies the arrays, so the builder can be extended and built again without touching earlier
// meshes.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = Mesh::Create(std::move(name));
  mesh->SetVertices(positions_);
  mesh->SetNormals(normals_);
  mesh->SetUV(uvs_);
  mesh->SetTriangles(indices_);
  return mesh;
}

}  // namespace engine
