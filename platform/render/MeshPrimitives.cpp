/*
 * Builds each shape by feeding corners, a profile or an outline to a fresh MeshBuilder and
 * returning what Build makes. Box and RoundedBox walk the six face frames of BoxFaces, Cylinder
 * and Sphere turn a profile around Y, and Wedge extrudes a triangle. Quads are added as bottom
 * left, top left, top right, bottom right, so their edges turn the same way about the outward
 * normal on each face.
 */
#include "platform/render/MeshPrimitives.h"

#include "platform/render/MeshBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// One face of an axis-aligned box: its outward normal and the directions that read as right
// and up when the face is looked at from outside.
struct Face {
  glm::vec3 normal, right, up;
};

// Right is normal cross up: for -Z with up +Y that is +X, the layout Quad also uses. Each up must
// be perpendicular to its normal for the product to keep unit length, so top and bottom use Z.
std::array<Face, 6> BoxFaces() {
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  std::array<glm::vec3, 6> normals = {-z, z, x, -x, y, -y};
  std::array<glm::vec3, 6> ups = {y, y, y, y, z, -z};
  std::array<Face, 6> faces{};
  for (size_t i = 0; i < 6; ++i) faces[i] = {normals[i], glm::cross(normals[i], ups[i]), ups[i]};
  return faces;
}

// The half extent of `half` along a signed unit axis.
float Along(glm::vec3 axis, glm::vec3 half) {
  // The sign is dropped because half extents are lengths: axis (0, 0, -1) with half (1, 2, 3)
  // gives 3.
  return glm::dot(glm::abs(axis), half);
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(glm::vec3 size) {
  MeshBuilder b;
  const glm::vec3 half = size * 0.5f;
  for (const Face& f : BoxFaces()) {
    // For size (2, 4, 6) the -Z face has c = (0, 0, -3), r = (1, 0, 0) and u = (0, 2, 0), which
    // puts bl at (-1, -2, -3).
    const glm::vec3 c = f.normal * Along(f.normal, half);
    const glm::vec3 r = f.right * Along(f.right, half), u = f.up * Along(f.up, half);
    const uint32_t bl = b.AddVertex(c - r - u, f.normal, {0, 0});
    const uint32_t br = b.AddVertex(c + r - u, f.normal, {1, 0});
    const uint32_t tr = b.AddVertex(c + r + u, f.normal, {1, 1});
    const uint32_t tl = b.AddVertex(c - r + u, f.normal, {0, 1});
    b.AddQuad(bl, tl, tr, br);
  }
  return b.Build("Box");
}

std::shared_ptr<Mesh> MeshPrimitives::RoundedBox(glm::vec3 size, float radius, int segments) {
  const glm::vec3 half = size * 0.5f;
  const float smallest = std::min({half.x, half.y, half.z});
  // Staying under the smallest half side keeps `inner` positive, so the flat middle has some width
  // and the grid lines ascend. A unit cube asked for 0.5 gets 0.495. A side of zero makes the
  // radius zero and ends in Box.
  radius = std::min(radius, smallest * 0.99f);
  if (radius <= 0.0f || segments < 1) return Box(size);
  const glm::vec3 inner = half - radius;

  MeshBuilder b;
  for (const Face& f : BoxFaces()) {
    const float hr = Along(f.right, half), hu = Along(f.up, half), hn = Along(f.normal, half);
    // Grid lines: `segments` steps across each rounded band and one across the flat middle.
    std::vector<float> xs, ys;
    // With half 0.5, radius 0.1 and 2 segments the lines are -0.5, -0.45, -0.4, 0.4, 0.45, 0.5.
    for (int k = 0; k <= segments; ++k) {
      const float t = radius * static_cast<float>(k) / static_cast<float>(segments);
      xs.push_back(-hr + t);
      ys.push_back(-hu + t);
    }
    for (int k = 0; k <= segments; ++k) {
      const float t = radius * static_cast<float>(k) / static_cast<float>(segments);
      xs.push_back(hr - radius + t);
      ys.push_back(hu - radius + t);
    }
    const uint32_t base = static_cast<uint32_t>(b.vertexCount());
    const uint32_t n = static_cast<uint32_t>(xs.size());
    for (float yv : ys) {
      for (float xv : xs) {
        // Push the flat box point onto the rounded surface around the inner box.
        const glm::vec3 flat = f.normal * hn + f.right * xv + f.up * yv;
        const glm::vec3 core = glm::clamp(flat, -inner, inner);
        // The difference is `radius` long along the face normal, so it cannot be zero. Where two
        // faces meet, both compute the same point and normal, which keeps the shading continuous
        // over the duplicated vertices.
        const glm::vec3 normal = glm::normalize(flat - core);
        b.AddVertex(core + normal * radius, normal,
                    {(xv + hr) / (2.0f * hr), (yv + hu) / (2.0f * hu)});
      }
    }
    for (uint32_t j = 0; j + 1 < n; ++j) {
      for (uint32_t i = 0; i + 1 < n; ++i) {
        // Vertices lie row by row, so the row above is n further on: n = 6, j = 1, i = 2 gives bl
        // = base + 8 and tl = base + 14.
        const uint32_t bl = base + j * n + i, br = bl + 1, tl = bl + n, tr = tl + 1;
        b.AddQuad(bl, tl, tr, br);
      }
    }
  }
  return b.Build("RoundedBox");
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  // Repeated rim points keep the cap edges hard.
  const glm::vec2 profile[] = {{0, -h},     {radius, -h}, {radius, -h},
                               {radius, h}, {radius, h},  {0, h}};
  MeshBuilder b;
  b.AddLathe(profile, segments);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    const float theta = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
    // The profile climbs from the bottom pole to the top one. Both poles are set to exactly 0
    // because the sine of a float pi is not, and the surface has to close on the axis.
    profile.push_back(
        {k == 0 || k == rings ? 0.0f : radius * std::sin(theta), -radius * std::cos(theta)});
  }
  MeshBuilder b;
  b.AddLathe(profile, segments);
  auto mesh = b.Build("Sphere");
  // The exact normal of a sphere is its direction from the centre.
  std::vector<glm::vec3> normals;
  normals.reserve(mesh->vertexCount());
  for (const auto& v : mesh->vertices()) normals.push_back(glm::normalize(v));
  mesh->SetNormals(std::move(normals));
  return mesh;
}

std::shared_ptr<Mesh> MeshPrimitives::Wedge(glm::vec3 size) {
  const glm::vec2 outline[] = {
      {-size.x * 0.5f, -size.y * 0.5f}, {size.x * 0.5f, -size.y * 0.5f}, {0.0f, size.y * 0.5f}};
  MeshBuilder b;
  b.AddExtrusion(outline, size.z);
  return b.Build("Wedge");
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(glm::vec2 size) {
  MeshBuilder b;
  const glm::vec3 n(0, 0, -1);
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const uint32_t bl = b.AddVertex({-hx, -hy, 0}, n, {0, 0});
  const uint32_t br = b.AddVertex({hx, -hy, 0}, n, {1, 0});
  const uint32_t tr = b.AddVertex({hx, hy, 0}, n, {1, 1});
  const uint32_t tl = b.AddVertex({-hx, hy, 0}, n, {0, 1});
  b.AddQuad(bl, tl, tr, br);
  return b.Build("Quad");
}

}  // namespace engine
