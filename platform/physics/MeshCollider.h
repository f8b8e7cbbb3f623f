#pragma once
// MeshCollider: the convex hull of a list of points in the object's local space. Only convex
// shapes are simulated; points inside the hull are dropped when the shape is built. The hull is
// rounded outward by a 1 cm collision margin.

#include "platform/physics/Collider.h"

#include <vector>

namespace engine {

class MeshCollider final : public Collider {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  // An empty list leaves the collider without a shape (and logs a warning when it is built).
  void SetPoints(std::vector<glm::vec3> points);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;

  std::vector<glm::vec3> points_;
};

}  // namespace engine
