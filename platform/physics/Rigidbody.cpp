/*
 * Turns a component's settings, velocities and forces into changes on the Bullet body held in its
 * BodyState. Velocities and impulses act on the body at once, continuous forces and MovePosition
 * wait in the state for the next step, and a change of mass, kinematic mode or frozen rotation
 * marks the state dirty for the scene to apply later. Poses are read from and written to the
 * transform, not the body. Code that needs the inertia or the centre of mass flushes a dirty state
 * first.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

namespace engine {

using detail::ToBt;
using detail::ToGlm;

// Needs a current World, even for a component that is never attached, and adds the physics system
// to that world if it has none. The body joins the simulation only in OnEnable.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
  state_->self = this;
  state_->scene = &PhysicsWorld::Of(World::Current()).scene();
}

Rigidbody::~Rigidbody() {
  // The body may already be out, through OnDisable, or never have been added, so RemoveBody has to
  // accept both.
  if (state_->scene) state_->scene->RemoveBody(*state_);
}

void Rigidbody::OnEnable() {
  if (state_->scene) state_->scene->AddBody(*state_);
}

void Rigidbody::OnDisable() {
  if (state_->scene) state_->scene->RemoveBody(*state_);
}

// ---- Settings ------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN is refused as well.
  if (!(mass > 0.0f)) {
    LogWarning("Physics", "rigid body mass must be above zero; " + gameObject().name() + " keeps " +
                              std::to_string(mass_) + " instead of " + std::to_string(mass));
    return;
  }
  mass_ = mass;
  state_->dirty = true;
}

void Rigidbody::SetDrag(float drag) {
  // With 0 as the first argument, std::max also turns NaN into 0.
  drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (state_->scene) state_->scene->ApplyGravity(*state_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  state_->dirty = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Read before the new flags overwrite constraints_, for the comparison at the end.
  const bool rotationFrozen = Any(constraints_ & RigidbodyConstraints::FreezeRotation);
  constraints_ = constraints;
  if (!state_->scene) return;
  state_->scene->ApplyFactors(*state_);
  btRigidBody& body = *state_->body;
  // Frozen axes have a factor of 0, so motion already under way there stops now: (3, 2, 1) with Y
  // frozen becomes (3, 0, 1).
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  // The inertia frame depends on whether any rotation is frozen.
  if (rotationFrozen != Any(constraints & RigidbodyConstraints::FreezeRotation))
    state_->dirty = true;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

// ---- State ---------------------------------------------------------------------------------

glm::vec3 Rigidbody::velocity() const {
  return ToGlm(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  btRigidBody& body = *state_->body;
  body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
  // A zero velocity does not wake the body, so clearing one that sleeps leaves it asleep.
  if (velocity != glm::vec3(0.0f)) body.activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return ToGlm(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  btRigidBody& body = *state_->body;
  body.setAngularVelocity(ToBt(radiansPerSecond) * body.getAngularFactor());
  if (radiansPerSecond != glm::vec3(0.0f)) body.activate(true);
}

glm::vec3 Rigidbody::position() const {
  return transform().position();
}

void Rigidbody::SetPosition(glm::vec3 position) {
  // Only the transform changes here; the body follows at the next sync.
  transform().SetPosition(position);
}

glm::quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::SetRotation(glm::quat rotation) {
  transform().SetRotation(rotation);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // `principal` places the centre of mass relative to the object and may be out of date while the
  // state is dirty.
  if (state_->scene && state_->registered && state_->dirty) state_->scene->Flush();
  const btTransform object = ToBt(transform().position(), transform().rotation());
  return ToGlm((object * state_->principal).getOrigin());
}

glm::vec3 Rigidbody::inertiaTensor() const {
  if (state_->scene && state_->registered && state_->dirty) state_->scene->Flush();
  return ToGlm(state_->inertia);
}

// ---- Forces --------------------------------------------------------------------------------

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  detail::BodyState& s = *state_;
  btRigidBody& body = *s.body;
  switch (mode) {
    case ForceMode::Force:
      // Calls add up until the next step uses the sum.
      s.pendingForce += force;
      break;
    case ForceMode::Acceleration:
      s.pendingAcceleration += force;
      break;
    case ForceMode::Impulse:
      // An impulse of (10, 0, 0) on a mass of 2 adds (5, 0, 0), unless X is frozen.
      body.setLinearVelocity(body.getLinearVelocity() +
                             ToBt(force / mass_) * body.getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
  AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  ApplyTorque(torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) {
  ApplyTorque(transform().rotation() * torque, mode);
}

void Rigidbody::ApplyTorque(glm::vec3 worldTorque, ForceMode mode) {
  if (isKinematic_) return;
  detail::BodyState& s = *state_;
  btRigidBody& body = *s.body;
  switch (mode) {
    case ForceMode::Force:
      s.pendingTorque += worldTorque;
      break;
    case ForceMode::Acceleration:
      s.pendingAngularAcceleration += worldTorque;
      break;
    case ForceMode::Impulse: {
      // Divide by the inertia as the body stands now, not as Bullet last saw it: the transform
      // may have been turned since the last step.
      if (s.scene && s.registered && s.dirty) s.scene->Flush();
      const btMatrix3x3 axes = btMatrix3x3(ToBt(transform().rotation())) * s.principal.getBasis();
      // Rotates the torque into the principal axes, multiplies by the inverse moments and rotates
      // back. With those axes along the world's and inverse moments (0.5, 1, 1), an impulse of (4,
      // 0, 0) adds a spin of (2, 0, 0).
      const btMatrix3x3 inverseInertia =
          axes.scaled(body.getInvInertiaDiagLocal()) * axes.transpose();
      body.setAngularVelocity(body.getAngularVelocity() +
                              (inverseInertia * ToBt(worldTorque)) * body.getAngularFactor());
      break;
    }
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(worldTorque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(glm::vec3 position) {
  state_->movePosition = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  state_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::Sleep() {
  btRigidBody& body = *state_->body;
  if (state_->kinematicInWorld) return;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // setActivationState would not change a body whose deactivation is disabled; the forced form
  // does.
  body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body that Bullet merely wants to put to sleep still counts as awake.
  return !state_->body->isActive();
}

}  // namespace engine
