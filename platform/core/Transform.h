#pragma once
// Transform: an object's place in its parent's space. Rotations are quaternions; Euler angles are
// in degrees, applied z, then x, then y (rotation = Ry * Rx * Rz), and read back in [0, 360).
// World figures (matrix, its inverse, rotation, lossy scale) are cached and computed again only
// after this transform or one of its ancestors changed: a change marks the whole subtree below.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // Product of the scales up the chain (ignores skew, like every engine's lossy scale).
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  void Translate(glm::vec3 delta, Space space = Space::Self);
  // Self: rotation * delta; World: delta * rotation.
  void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);

  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

  // The object moved to another parent: every cached world figure below it is stale.
  void OnParentChanged() { MarkDirty(); }

  // A number that differs from any value read before whenever this transform's world pose or
  // scale may have changed since that read (its own values, a parent's, or a new parent), and
  // stays the same while nothing above or at it changed: what the physics checks to touch only
  // transforms that moved. Cheap; it may also change when a value was written back unchanged
  // in bits further up.
  uint32_t version() const;

 private:
  // One bit per cached world figure; a set bit means stale. A stale bit on a transform is stale
  // on every descendant too, so marking stops where a subtree is already wholly stale.
  enum DirtyBits : uint8_t {
    kMatrixDirty = 1,
    kInverseDirty = 2,
    kRotationDirty = 4,
    kScaleDirty = 8,
    // Set when the version was bumped and nobody has read it since; kept like the figures so
    // that a change further up always reaches a transform whose version somebody read.
    kVersionUnread = 16,
    kAllDirty = 31,
  };
  void MarkDirty();
  // Writes `value` into `field` and marks the subtree when the bits differ.
  template <typename T>
  bool Store(T& field, const T& value);

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable uint8_t dirty_ = kAllDirty;
  uint32_t version_ = 0;
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
};

// Euler helpers shared by transforms and rotation tweens.
glm::quat QuatFromEuler(glm::vec3 degrees);
// Angles in [0, 360) that rebuild `q` through QuatFromEuler.
glm::vec3 EulerFromQuat(glm::quat q);
// Wraps any angle into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
