/*
 * Builds a Bullet sphere from a local radius and centre, marking the shape dirty on each change.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void SphereCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale) const {
  // Radius 0.5 at scale (1, 3, 2) gives 1.5.
  const float largest = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::abs(radius_) * largest);
}

}  // namespace engine
