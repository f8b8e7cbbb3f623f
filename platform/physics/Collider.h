#pragma once
// Collider: the shape of an object for contacts, triggers and ray casts. A collider belongs to the
// nearest enabled Rigidbody on its own object or above it (it joins that body's compound shape
// and moves with it) or, with no body up the hierarchy, is static and follows its transform.
// Disabled colliders and colliders of inactive objects leave the physics world; the object's lossy
// scale applies to the shape. Subclasses: BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider.

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"

#include <glm/vec3.hpp>

#include <memory>

class btCollisionShape;

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderState;
class BulletScene;
class ContactTracker;
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTrigger*) and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as it stands now; an empty box at the object's position
  // when the shape cannot be built.
  Bounds bounds() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider();
  // Subclasses call this when a field that shapes the collider changes.
  void MarkShapeDirty();

 private:
  friend class detail::BulletScene;
  friend class detail::ContactTracker;

  // The shape at `scale` (the object's lossy scale, made positive), centred on its own origin;
  // null when the fields describe no usable shape (the subclass logs why).
  virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const = 0;
  // Where the shape's origin sits in the object's local space.
  virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }

  bool isTrigger_ = false;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
