#pragma once
// CapsuleCollider: a capsule of `radius` whose full length (caps included) is `height`, along the
// local axis `direction` (0 = x, 1 = y, 2 = z), around `center`. A height below twice the radius
// gives a ball.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  glm::vec3 center_{0.0f};
};

}  // namespace engine
