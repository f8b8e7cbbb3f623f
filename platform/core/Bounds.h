#pragma once
// Bounds: the engine's one axis-aligned box type, a centre and a half size. Physics reports a
// collider's box with it and rendering culls meshes with it, so it lives in core where neither
// module has to include the other. Helpers that build and transform boxes for meshes are in
// platform/render/Bounds.h.

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box (in world space unless the owner says otherwise).
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  // Points on the faces count as inside.
  bool Contains(glm::vec3 p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

}  // namespace engine
