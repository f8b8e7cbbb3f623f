#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

namespace engine {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a tiny negative plus 360 can round to exactly 360.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

glm::quat QuatFromEuler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(glm::quat q) {
  // m = Ry * Rx * Rz; m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn about the vertical into y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const {
  return EulerFromQuat(localRotation_);
}
// The setters mark only on a change of bits: writing back the pose an object already has
// (physics does for every awake body) keeps the subtree's caches. Bits, not ==, so that a -0
// replacing a +0 is stored as given.
template <typename T>
bool Transform::Store(T& field, const T& value) {
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
  field = value;
  MarkDirty();
  return true;
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  Store(localRotation_, QuatFromEuler(degrees));
}

void Transform::SetLocalPosition(glm::vec3 p) {
  Store(localPosition_, p);
}

void Transform::SetLocalRotation(glm::quat q) {
  Store(localRotation_, glm::normalize(q));
}

void Transform::SetLocalScale(glm::vec3 s) {
  Store(localScale_, s);
}

void Transform::MarkDirty() {
  dirty_ = kAllDirty;
  ++version_;
  for (const auto& child : owner_->children()) {
    Transform& t = child->transform();
    if (t.dirty_ != kAllDirty) t.MarkDirty();
  }
}

uint32_t Transform::version() const {
  if (dirty_ & kVersionUnread) {
    // Clear the bit up the chain, as a figure read would: a marked ancestor with a clean
    // descendant would stop the next change before it reaches this transform.
    if (const Transform* p = parent()) p->version();
    dirty_ &= static_cast<uint8_t>(~kVersionUnread);
  }
  return version_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_ & kMatrixDirty) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    localToWorld_ = p ? p->localToWorldMatrix() * local : local;
    dirty_ &= static_cast<uint8_t>(~kMatrixDirty);
  }
  return localToWorld_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  if (dirty_ & kInverseDirty) {
    worldToLocal_ = glm::inverse(localToWorldMatrix());
    dirty_ &= static_cast<uint8_t>(~kInverseDirty);
  }
  return worldToLocal_;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  if (dirty_ & kRotationDirty) {
    const Transform* p = parent();
    worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
    dirty_ &= static_cast<uint8_t>(~kRotationDirty);
  }
  return worldRotation_;
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
  return EulerFromQuat(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  if (dirty_ & kScaleDirty) {
    const Transform* p = parent();
    lossyScale_ = p ? p->lossyScale() * localScale_ : localScale_;
    dirty_ &= static_cast<uint8_t>(~kScaleDirty);
  }
  return lossyScale_;
}

void Transform::Translate(glm::vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat delta = QuatFromEuler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace engine
