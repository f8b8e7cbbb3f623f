#pragma once
// SphereCollider: a ball of `radius` around `center` (local space). A non-uniform scale uses its
// largest axis, so the ball always encloses the scaled object.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

  float radius_ = 0.5f;
  glm::vec3 center_{0.0f};
};

}  // namespace engine
