/*
 * Holds the capsule's measurements and builds the matching Bullet shape from them. The setters
 * only store a value and mark the shape dirty; CreateShape reads the fields afresh on each call.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  // A rejected axis leaves the shape clean, and CreateShape can index scale by direction_ without
  // checking it.
  if (axis < 0 || axis > 2) {
    LogWarning("Physics", "capsule direction must be 0, 1 or 2 (x, y, z), not " +
                              std::to_string(axis) + "; keeping " + std::to_string(direction_));
    return;
  }
  direction_ = axis;
  MarkShapeDirty();
}

void CapsuleCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(glm::vec3 scale) const {
  const int axis = direction_;
  // The cross-section must stay round, so the larger of the two sideways scales sets it.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // Radius 0.5 and height 2 at scale 1 leave 1 for the straight part; height 0.8 would give -0.2,
  // so it is clamped to 0.
  const float radius = std::abs(radius_) * across;
  // Our height counts the caps; Bullet's is the straight part between the two centres.
  const float straight = std::max(0.0f, std::abs(height_) * scale[axis] - 2.0f * radius);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default:
      return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

}  // namespace engine
