#pragma once
// Private to the physics module (public headers never include it): the Bullet world behind
// PhysicsWorld and the Bullet state that each Rigidbody and Collider keeps. BulletScene.cpp holds
// set-up, registration and placement; BulletStep.cpp the per-step sync and simulation.
// Ownership: BulletScene owns the Bullet world and its helpers. A BodyState owns its btRigidBody
// and compound shape; a ColliderState owns its shape and, for a static or trigger collider, its own
// collision object. The scene only lists and points at the states of enabled components, and pulls
// their Bullet objects out of the world before they are disabled or destroyed.
//
// Placement: a solid collider of a body is a child of the body's compound shape (or the body's
// shape itself when it is alone and centred on the centre of mass). Triggers always get their own
// collision object without contact response: on a body it follows the body each step; without a
// body it is static like any other static collider.

#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

class BulletScene;
struct BodyState;

// A cheap fingerprint of where a transform stands: its local values for a root, its world matrix
// otherwise. Equal stamps mean the transform has not moved since the stamp was taken. The
// transform's version at the stamp tells without computing anything that it has not moved.
struct PoseStamp {
  glm::mat4 value{0.0f};
  uint32_t version = 0;
  static PoseStamp Of(const Transform& t);
  // Whether the transform may stand elsewhere now (its version moved on since the stamp).
  bool MayHaveMoved(const Transform& t) const;
  bool operator==(const PoseStamp& other) const { return value == other.value; }
};

// Set as the user pointer of every collision object we create: what filters, contact reading and
// ray casts need to know about it.
struct ProxyInfo {
  Collider* collider = nullptr;  // set on a collider's own object (static or trigger)
  BodyState* body = nullptr;     // the body the object belongs to, if any
  uint32_t layerBits = 0;        // layers of the colliders it stands for
  bool trigger = false;
};

struct ColliderState {
  BulletScene* scene = nullptr;
  Collider* self = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // user pointer: this state
  glm::vec3 shapeScale{-1.0f};              // the scale `shape` was built for
  bool shapeDirty = true;
  std::unique_ptr<btCollisionObject> object;  // static and trigger colliders only
  bool objectInWorld = false;
  ProxyInfo info;
  BodyState* body = nullptr;                             // the body it is attached to
  btTransform localInBody = btTransform::getIdentity();  // pose in the body object's frame
  PoseStamp lastWorld;  // static: where the object stood at the last sync
  // The transform's version when the collider was last checked; only a new one is checked again.
  uint32_t checkedVersion = 0;
  bool checked = false;
  int layer = 0;
  bool registered = false;  // enabled and listed by the scene
  bool attached = false;    // placed (in a body or as its own object) by the last resolve
  bool attachedAsTrigger = false;
};

struct BodyState {
  BodyState();
  // A new btRigidBody in `body`, as a body starts out (on the empty shape, out of any world).
  void NewBody();
  BulletScene* scene = nullptr;
  Rigidbody* self = nullptr;
  btEmptyShape emptyShape;  // stands in while the body has no solid collider
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  ProxyInfo info;
  std::vector<Collider*> solids;    // attached solid colliders, in attach order
  std::vector<Collider*> children;  // compound child i is children[i] (solids with a shape)
  std::vector<Collider*> triggers;  // attached triggers
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's
  btTransform principalInv = btTransform::getIdentity();
  btVector3 inertia{1, 1, 1};  // principal moments, kept while kinematic too
  PoseStamp lastWorld;         // where the object stood at the last sync
  // The body's pose when its triggers were last placed; they are placed again only after a move.
  btTransform triggersPlacedAt = btTransform::getIdentity();
  bool triggersPlaced = false;
  glm::vec3 pendingForce{0.0f}, pendingAcceleration{0.0f};
  glm::vec3 pendingTorque{0.0f}, pendingAngularAcceleration{0.0f};
  glm::vec3 preStepVelocity{0.0f};
  btVector3 preStepOrigin{0, 0, 0};
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
  bool movedByCode = false;  // a kinematic MovePosition / MoveRotation was applied this step
  bool registered = false;
  bool inWorld = false;
  bool dirty = true;  // shape, mass or kind must be rebuilt before the next step
  bool kinematicInWorld = false;
};

class BulletScene {
 public:
  static constexpr int kLayers = 32;

  BulletScene();
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  // Registration by enabled components.
  void AddBody(BodyState& body);
  void RemoveBody(BodyState& body);
  void AddCollider(ColliderState& collider);
  void RemoveCollider(ColliderState& collider);
  bool attachmentsDirty() const { return attachmentsDirty_; }
  // The body must be rebuilt (mass, kind, constraints) before the next step.
  void MarkBodyDirty(BodyState& body) { body.dirty = true; }
  // The collider's shape or kind changed.
  void MarkColliderDirty(ColliderState& collider);

  // At the next flush the Bullet world is thrown away and built anew from the registered
  // components, in their creation order (see PhysicsWorld::Restart).
  void RequestRestart() { restartPending_ = true; }

  // Brings structure (attachments, shapes, bodies) up to date.
  void Flush();
  // Flush, then moved transforms, layers and scales into Bullet; ready to step or query.
  void Sync();
  // Pending forces, one Bullet step of dt, drag, then poses written back to the transforms.
  void Simulate(float dt);
  // Wall seconds spent inside Bullet's own stepSimulation so far (what the engine's share of a
  // frame is measured against).
  double bulletStepSeconds() const { return bulletStepSeconds_; }

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  void ApplyGravity(BodyState& body) const;
  void ApplyFactors(BodyState& body) const;

  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // True when some layer of `a` may touch some layer of `b`.
  bool LayersCollide(uint32_t a, uint32_t b) const;

  // True for a body whose shape is a compound of several colliders.
  static bool IsCompound(const btCollisionObject* object) {
    const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
    return info && !info->collider && info->body && info->body->children.size() > 1;
  }
  // The collider behind a collision object and a compound child index (-1 for none).
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // The pose of a collider's shape in the world as its transforms stand now.
  btTransform ShapeWorldPose(ColliderState& collider);
  // Builds the collider's shape if it is missing; null when it cannot be built.
  btCollisionShape* EnsureShape(ColliderState& collider);
  // The body a collider belongs to by the hierarchy: nearest enabled Rigidbody up from its object.
  static BodyState* FindBody(const Collider& collider);

  btDiscreteDynamicsWorld& world() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }
  ContactTracker& contacts() { return contacts_; }

 private:
  struct Filter;

  bool ProxiesMayTouch(const ProxyInfo& a, const ProxyInfo& b) const;
  void DropDestroyed();
  void CheckColliders();
  void ResolveAttachments();
  void Attach(ColliderState& collider, BodyState* body);
  void Detach(ColliderState& collider);
  void PlaceOwnObject(ColliderState& collider);
  void RemoveOwnObject(ColliderState& collider);
  void WakeTouching(const btCollisionObject& object);
  void PullBody(BodyState& body);
  void RebuildShape(ColliderState& collider);
  void BuildBody(BodyState& body);
  void SyncBodies();
  void WriteBack(BodyState& body);
  void ReAddAll();
  void MakeWorld();
  void Restart();
  // The collider's pose relative to its body's object, from local transforms only (so it stays
  // bit-identical while the body moves); nullopt when the collider is no longer below the body.
  std::optional<btTransform> RelativePose(const Collider& collider, const BodyState& body) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;
  ContactTracker contacts_{*this};

  std::vector<BodyState*> bodies_;  // registered, in enable order
  std::vector<ColliderState*> colliders_;
  std::vector<BodyState*> doomedBodies_;
  std::vector<ColliderState*> doomedColliders_;
  std::array<uint32_t, kLayers> matrix_{};  // bit b of row a: layers a and b collide
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool attachmentsDirty_ = false;
  bool refilter_ = false;
  bool restartPending_ = false;
  double bulletStepSeconds_ = 0.0;
};

}  // namespace engine::detail
