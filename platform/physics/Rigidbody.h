#pragma once
// Rigidbody: puts its object under the physics simulation. Its shape is every enabled Collider on
// its object and on child objects without a Rigidbody of their own (a compound shape, each child at
// its pose relative to the body); mass is spread over the solid colliders by volume, which gives
// the centre of mass and the inertia. Triggers ride along without adding mass.
// Per fixed step: gravity, pending forces, one 0.02 s Bullet step, then drag as
// v *= 1 / (1 + dt * drag). Velocities are world space (angular in radians per second).
// A kinematic body is moved only by code (transform or MovePosition) and pushes dynamic bodies
// without being pushed back; making it dynamic again resumes the simulation.

#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct BodyState;
class BulletScene;
class ContactTracker;
}  // namespace detail

enum class ForceMode {
  Force,           // continuous over the next step: dv = F * dt / m
  Acceleration,    // continuous, ignoring mass: dv = a * dt
  Impulse,         // at once: dv = J / m
  VelocityChange,  // at once, ignoring mass: dv = v
};

// Bit flags; positions freeze world axes of the centre of mass, rotations world axes of the spin.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Any(RigidbodyConstraints c) {
  return static_cast<uint32_t>(c) != 0;
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; values at or below zero are refused with a warning.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  // The spin is capped at this many radians per second after each step (7 by default).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  // Velocity of the centre of mass. Frozen axes read and stay zero.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 radiansPerSecond);

  // The object's pose (its pivot, not the centre of mass); setting it teleports the body.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  glm::vec3 worldCenterOfMass() const;
  // Principal moments of inertia (kg m^2) in the body's inertia frame.
  glm::vec3 inertiaTensor() const;

  // Forces on a kinematic body are ignored. Force and Acceleration wait for the next step;
  // Impulse and VelocityChange change the velocity now.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // Torque in world space; the impulse and force forms divide by the inertia.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // Torque in the object's local frame.
  void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  // Moves the body there during the next step: a kinematic body sweeps (and pushes what it
  // meets), a dynamic one is placed there.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::BulletScene;
  friend class detail::ContactTracker;

  void ApplyTorque(glm::vec3 worldTorque, ForceMode mode);

  std::unique_ptr<detail::BodyState> state_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace engine
