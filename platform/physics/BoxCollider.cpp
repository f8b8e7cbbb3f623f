/*
 * Setters only store values and mark the shape stale; the box itself is built on request for a
 * given scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale) const {
  // Bullet takes half extents: size 2 at scale 3 gives 3.
  return std::make_unique<btBoxShape>(detail::ToBt(glm::abs(size_) * scale * 0.5f));
}

}  // namespace engine
