#pragma once
// Bounds: an axis-aligned box given by its centre and half size, the shape meshes and renderers
// report for culling and for game code that asks how big something is.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool Contains(glm::vec3 p) const;
  // Grows the box so it holds `p`.
  void Encapsulate(glm::vec3 p);
  // The box around this one after `m` (any affine transform).
  Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
