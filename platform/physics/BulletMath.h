#pragma once
// Private to the physics module: conversions between glm and Bullet types and poses.

#include "platform/core/Transform.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::detail {

inline btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                   static_cast<float>(q.z()));
}
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// The object's world pose, without its scale.
inline btTransform ObjectPose(const Transform& t) {
  return ToBt(t.position(), t.rotation());
}

// Places an object without giving Bullet a motion to turn into velocity.
inline void SetPose(btCollisionObject& object, const btTransform& pose) {
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
}

}  // namespace engine::detail
