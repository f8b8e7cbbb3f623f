#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local space.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

  glm::vec3 size_{1.0f};
  glm::vec3 center_{0.0f};
};

}  // namespace engine
