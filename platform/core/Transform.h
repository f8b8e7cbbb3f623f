#pragma once
// Transform: an object's place in its parent's space. Rotations are quaternions; Euler angles are
// in degrees, applied z, then x, then y (rotation = Ry * Rx * Rz), and read back in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }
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

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

 private:
  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Euler helpers shared by transforms and rotation tweens.
glm::quat QuatFromEuler(glm::vec3 degrees);
// Angles in [0, 360) that rebuild `q` through QuatFromEuler.
glm::vec3 EulerFromQuat(glm::quat q);
// Wraps any angle into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
