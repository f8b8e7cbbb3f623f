/*
 * Ties a collider component to the physics scene of the world that is current at its construction.
 * Enabling and disabling add and remove the shared state_ there, and edits only mark it dirty. The
 * queries use the placed body or shape while it is up to date and otherwise work from the
 * hierarchy and fields.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <glm/common.hpp>

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
  state_->self = this;
  state_->scene = &PhysicsWorld::Of(World::Current()).scene();
}

Collider::~Collider() {
  if (state_->scene) state_->scene->RemoveCollider(*state_);
}

void Collider::OnEnable() {
  if (state_->scene) state_->scene->AddCollider(*state_);
}

void Collider::OnDisable() {
  if (state_->scene) state_->scene->RemoveCollider(*state_);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  if (state_->scene) state_->scene->MarkColliderDirty(*state_);
}

Rigidbody* Collider::attachedRigidbody() const {
  const detail::ColliderState& s = *state_;
  // Once the collider is placed and attachments are current, a null body is a real answer: the
  // collider is static.
  if (s.scene && s.attached && !s.scene->attachmentsDirty()) return s.body ? s.body->self : nullptr;
  // Not placed yet (or placement is stale): answer from the hierarchy as it stands.
  const detail::BodyState* body = detail::BulletScene::FindBody(*this);
  return body ? body->self : nullptr;
}

Bounds Collider::bounds() const {
  const detail::ColliderState& s = *state_;
  const glm::vec3 scale = glm::abs(transform().lossyScale());
  std::unique_ptr<btCollisionShape> temporary;
  const btCollisionShape* shape = s.shape.get();
  // A shape made for older fields or another scale would give a wrong box, so a throwaway one is
  // built and state_ keeps its own.
  if (!shape || s.shapeDirty || s.shapeScale != scale) {
    temporary = CreateShape(scale);
    shape = temporary.get();
  }
  if (!shape) return Bounds{transform().position(), glm::vec3(0.0f)};
  const btTransform pose =
      detail::ToBt(transform().TransformPoint(shapeCenter()), transform().rotation());
  btVector3 lo, hi;
  shape->getAabb(pose, lo, hi);
  // Centre and half-size: lo.x 1 and hi.x 3 give 2 and 1.
  return Bounds{detail::ToGlm((lo + hi) * 0.5f), detail::ToGlm((hi - lo) * 0.5f)};
}

}  // namespace engine
