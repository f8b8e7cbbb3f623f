/*
 * Stores whole arrays as given and moves the version on with each edit, which is how a cached copy
 * is found stale. The setters check nothing, so the arrays may disagree while a mesh is being
 * filled; IsValid judges the result. RecalculateNormals reads vertices and triangles, so set both
 * first and run it again after either changes.
 */
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {
uint32_t NextMeshId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  return std::make_shared<Mesh>(std::move(name));
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  ++version_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  ++version_;
}

// The version goes on counting instead of returning to 1, so the emptied mesh still differs from
// an earlier upload.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // One bad index skips the whole triangle, which keeps the reads and the sums below in range.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // The unnormalised cross product weights each face by its area.
    const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // Vertices without faces, or whose faces cancel out, get +Y instead of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = BoundsFromMinMax(lo, hi);
}

// A wholly empty mesh passes, since all_of holds over no indices.
bool Mesh::IsValid() const {
  if (triangles_.size() % 3 != 0) return false;
  if (!normals_.empty() && normals_.size() != vertices_.size()) return false;
  if (!uv_.empty() && uv_.size() != vertices_.size()) return false;
  return std::all_of(triangles_.begin(), triangles_.end(),
                     [&](uint32_t i) { return i < vertices_.size(); });
}

}  // namespace engine
