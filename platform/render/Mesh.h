#pragma once
// Mesh: triangle geometry (positions, normals, uvs, 32-bit indices) kept on the CPU. The renderer
// uploads it the first time it is drawn and again after each change (the version moves on), and
// frees the GPU copy once no shared_ptr holds the mesh any more.
// Winding: for a triangle (a, b, c), cross(b - a, c - a) points out of the visible side.

#include "platform/render/Bounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
 public:
  static std::shared_ptr<Mesh> Create(std::string name = {});

  explicit Mesh(std::string name = {});
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  size_t vertexCount() const { return vertices_.size(); }
  size_t indexCount() const { return triangles_.size(); }

  // Setting vertices recalculates the bounds. Normals and uvs must be empty or match the vertex
  // count; missing ones upload as zeros.
  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUV(std::vector<glm::vec2> uv);
  void SetTriangles(std::vector<uint32_t> triangles);
  void Clear();

  // Area-weighted smooth normals from the triangles (shared vertices blend, split ones stay hard).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Index count a multiple of 3, every index in range, attribute sizes consistent.
  bool IsValid() const;

  uint32_t id() const { return id_; }
  uint32_t version() const { return version_; }

 private:
  std::string name_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint32_t id_;
  uint32_t version_ = 1;
};

}  // namespace engine
