/*
 * Keeps a Bullet world in step with the set of enabled bodies and colliders. Registration only
 * lists a state and raises dirty flags; the next flush attaches colliders to bodies, rebuilds
 * stale shapes and builds dirty bodies, in that order. Anything about to change is first taken out
 * of the world, because Bullet holds raw pointers to shapes and objects. A solid on a body enters
 * the world through BuildBody, while triggers and static colliders enter through PlaceOwnObject.
 * Both leave a ProxyInfo behind the user pointer, from which the pair filter and ColliderOf work.
 */
#include "platform/physics/BulletScene.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine::detail {

namespace {

// Bodies slower than this (m/s, rad/s) for two seconds fall asleep.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// Compound children carry their own collider's layer; Bullet asks before testing a child pair.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
  const auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
  // A shape without a collider state has no layer to compare, so the pair is let through to the
  // normal test.
  if (!ca || !cb || !ca->scene) return true;
  return ca->scene->GetLayerCollision(ca->layer, cb->layer);
}

// Keeps the order of the remaining entries, which attach and build order depend on. A value that
// is not listed is ignored.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Bullet asks this before it stores a broadphase pair, so a refused pair never reaches the narrow
// phase. The answer is not asked again for stored pairs, which is why layer changes need the
// objects added anew.
struct BulletScene::Filter final : btOverlapFilterCallback {
  explicit Filter(const BulletScene& owner) : scene(&owner) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* a = static_cast<const ProxyInfo*>(o0->getUserPointer());
    const auto* b = static_cast<const ProxyInfo*>(o1->getUserPointer());
    return a && b && scene->ProxiesMayTouch(*a, *b);
  }
  const BulletScene* scene;
};

BodyState::BodyState() {
  NewBody();
}

// Mass 1 and unit inertia are placeholders until BuildBody sets the real ones. The old Bullet body
// is freed here, so it must already be out of the world.
void BodyState::NewBody() {
  btRigidBody::btRigidBodyConstructionInfo construction(1, nullptr, &emptyShape,
                                                        btVector3(1, 1, 1));
  construction.m_linearSleepingThreshold = kSleepLinear;
  construction.m_angularSleepingThreshold = kSleepAngular;
  body = std::make_unique<btRigidBody>(construction);
  // We set each body's gravity ourselves; no gyroscopic terms, so a spin about a principal axis
  // keeps exactly the rate that drag leaves it.
  body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  body->setDamping(0, 0);
  info.body = this;
  // Bullet keeps this address, so a BodyState must not move in memory while its body is in use.
  body->setUserPointer(&info);
}

BulletScene::BulletScene() {
  matrix_.fill(0xFFFFFFFFu);
  // Must exist before MakeWorld, which hands its raw pointer to the pair cache. It survives a
  // restart and is handed to the new cache too.
  filter_ = std::make_unique<Filter>(*this);
  MakeWorld();
  // These hooks are global to Bullet, not per world, so the callback finds its scene through the
  // shape's collider state.
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Helpers come before the world because it keeps plain pointers to them. Restart frees them in the
// opposite order for the same reason.
void BulletScene::MakeWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Static objects only move when we move them, and then we update their boxes ourselves.
  world_->setForceUpdateAllAabbs(false);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

void BulletScene::Restart() {
  restartPending_ = false;
  // Everything out of the old world first: its pairs and manifolds point at our objects.
  for (ColliderState* c : colliders_) {
    RemoveOwnObject(*c);
    // The collision object goes but the shape stays, so an unchanged collider is not built twice.
    // With `attached` cleared, the next resolve places it again.
    c->object.reset();
    c->attached = false;
    c->body = nullptr;
  }
  for (BodyState* b : bodies_) {
    // Also marks the body dirty, so the flush that called Restart builds it into the new world.
    PullBody(*b);
    b->solids.clear();
    b->triggers.clear();
    // A new Bullet body that keeps only its velocities: Bullet's own leftovers (interpolation,
    // hit fraction, island tags, sleep timers) start afresh, and it is built awake, as new.
    const btVector3 velocity = b->body->getLinearVelocity();
    const btVector3 spin = b->body->getAngularVelocity();
    b->NewBody();
    b->body->setLinearVelocity(velocity);
    b->body->setAngularVelocity(spin);
  }
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  MakeWorld();
  // Creation order, whatever was enabled, disabled or rebuilt in between: the order a world
  // holding only these objects from the start would have added them in.
  auto created = [](const auto* a, const auto* b) {
    return a->self->instanceId() < b->self->instanceId();
  };
  std::stable_sort(colliders_.begin(), colliders_.end(), created);
  std::stable_sort(bodies_.begin(), bodies_.end(), created);
  // Flush checks this flag right after Restart, and the resolve then attaches the colliders in the
  // order just sorted.
  attachmentsDirty_ = true;
}

BulletScene::~BulletScene() {
  // Components normally leave first (the World destroys scenes before systems); anything still
  // listed is let go so that its destructor does not reach back into a dead scene.
  contacts_.Clear();
  for (ColliderState* c : colliders_) {
    RemoveOwnObject(*c);
    c->registered = false;
    c->attached = false;
    c->body = nullptr;
    c->scene = nullptr;
  }
  for (BodyState* b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    // The Bullet body lives on in its component's state, so it must stop pointing at the compound
    // before that is freed.
    b->body->setCollisionShape(&b->emptyShape);
    b->compound.reset();
    b->inWorld = false;
    b->registered = false;
    b->scene = nullptr;
  }
}

// ---- Registration --------------------------------------------------------------------------

void BulletScene::AddBody(BodyState& body) {
  if (body.registered) return;
  body.registered = true;
  body.dirty = true;
  bodies_.push_back(&body);
  attachmentsDirty_ = true;
}

void BulletScene::RemoveBody(BodyState& body) {
  if (!body.registered) return;
  // Done while the collider lists are still filled; the detach loops below then empty them from
  // the back, each call removing one entry.
  PullBody(body);
  // Its colliders fall back to a body further up, or become static, at the next resolve.
  while (!body.solids.empty()) Detach(*body.solids.back()->state_);
  while (!body.triggers.empty()) Detach(*body.triggers.back()->state_);
  body.registered = false;
  EraseValue(bodies_, &body);
  attachmentsDirty_ = true;
}

void BulletScene::AddCollider(ColliderState& collider) {
  if (collider.registered) return;
  collider.registered = true;
  colliders_.push_back(&collider);
  attachmentsDirty_ = true;
}

void BulletScene::RemoveCollider(ColliderState& collider) {
  if (!collider.registered) return;
  // Comes before the collider leaves the list, while its body link still tells which of the body's
  // lists to clean. No new resolve is needed: other colliders' attachments do not depend on this
  // one.
  Detach(collider);
  collider.registered = false;
  EraseValue(colliders_, &collider);
  contacts_.Forget(*collider.self);
}

void BulletScene::MarkColliderDirty(ColliderState& collider) {
  collider.shapeDirty = true;
  collider.checked = false;  // a new centre moves it in its body
  attachmentsDirty_ = true;
}

// The search starts at the collider's own object, so a body there wins over one on a parent.
// Disabled bodies are not registered and are passed over: with a disabled body on the parent, the
// collider joins the grandparent's.
BodyState* BulletScene::FindBody(const Collider& collider) {
  for (const GameObject* go = &collider.gameObject(); go; go = go->parent()) {
    for (const auto& component : go->components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body->state_->registered) return body->state_.get();
    }
  }
  return nullptr;
}

// ---- Placement -----------------------------------------------------------------------------

void BulletScene::Attach(ColliderState& c, BodyState* body) {
  c.attached = true;
  c.checked = false;
  c.body = body;
  c.attachedAsTrigger = c.self->isTrigger();
  c.layer = c.self->gameObject().layer();
  if (body) {
    if (auto relative = RelativePose(*c.self, *body)) c.localInBody = *relative;
    // A solid gets no collision object of its own. Pulling the body marks it dirty, and BuildBody
    // later adds the shape as part of it.
    if (!c.attachedAsTrigger) {
      body->solids.push_back(c.self);
      PullBody(*body);
      return;
    }
    body->triggers.push_back(c.self);
    body->triggersPlaced = false;
  }
  PlaceOwnObject(c);
}

// Harmless on a collider that was never attached. The list is chosen by `attachedAsTrigger`, not
// isTrigger(), because the component's setting may have changed since it was attached.
void BulletScene::Detach(ColliderState& c) {
  RemoveOwnObject(c);
  if (BodyState* body = c.body) {
    if (c.attachedAsTrigger) {
      EraseValue(body->triggers, c.self);
    } else {
      EraseValue(body->solids, c.self);
      PullBody(*body);
    }
  }
  c.body = nullptr;
  c.attached = false;
}

void BulletScene::PlaceOwnObject(ColliderState& c) {
  btCollisionShape* shape = EnsureShape(c);
  if (!shape || c.objectInWorld) return;
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.object;
  object.setCollisionShape(shape);
  // The filter reads this once the object is added, so layer, body and trigger flag must be filled
  // in before addCollisionObject.
  c.info = ProxyInfo{c.self, c.body, 1u << c.layer, c.attachedAsTrigger};
  object.setUserPointer(&c.info);
  int flags = c.attachedAsTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  // A trigger on a body follows it and must stay active; a static one can rest from the start.
  object.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (c.body && c.body->inWorld) {
    // Right to left: collider to object frame, object to centre-of-mass frame, then to the world.
    // This uses Bullet's own pose, the same way SyncBodies places triggers later.
    SetPose(object, c.body->body->getWorldTransform() * c.body->principalInv * c.localInBody);
  } else {
    SetPose(object, ShapeWorldPose(c));
  }
  // Without a fresh stamp the next check would take the placement itself for a move.
  c.lastWorld = PoseStamp::Of(c.self->transform());
  c.checked = false;
  if (c.body) c.body->triggersPlaced = false;
  world_->addCollisionObject(&object);
  c.objectInWorld = true;
}

void BulletScene::WakeTouching(const btCollisionObject& object) {
  // Bullet wakes nothing when a support vanishes or moves; a body asleep on it would hang.
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (!other) continue;
    const auto* info = static_cast<const ProxyInfo*>(other->getUserPointer());
    // Static and kinematic neighbours are left alone, since nothing can make them fall.
    if (info && info->body && !info->body->kinematicInWorld) info->body->body->activate(true);
  }
}

void BulletScene::RemoveOwnObject(ColliderState& c) {
  if (!c.objectInWorld) return;
  // Must precede the removal, which drops the contact manifolds that tell who was touching.
  WakeTouching(*c.object);
  world_->removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

// Can be called on a body that is already out. The list of attached solids is kept, so BuildBody
// can put the body together again from it.
void BulletScene::PullBody(BodyState& body) {
  // Out of the world and onto the empty shape first: the compound may point at a shape that is
  // about to be rebuilt or freed.
  if (body.inWorld) {
    WakeTouching(*body.body);
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  body.body->setCollisionShape(&body.emptyShape);
  body.compound.reset();
  body.children.clear();
  body.dirty = true;
}

// The shape is reused until it is marked dirty or the scale changes. A null result is remembered
// the same way, so a collider that cannot be built is not retried at each call. Mirrored scales
// count by their size alone.
btCollisionShape* BulletScene::EnsureShape(ColliderState& c) {
  const glm::vec3 scale = glm::abs(c.self->transform().lossyScale());
  if (!c.shapeDirty && c.shapeScale == scale) return c.shape.get();
  c.shape = c.self->CreateShape(scale);
  if (c.shape) c.shape->setUserPointer(&c);
  c.shapeScale = scale;
  c.shapeDirty = false;
  return c.shape.get();
}

void BulletScene::RebuildShape(ColliderState& c) {
  RemoveOwnObject(c);
  // The compound must let go of the old shape before EnsureShape frees it. The body comes back at
  // the end of the flush, whereas an own object is placed again at once below.
  if (c.body && !c.attachedAsTrigger) PullBody(*c.body);
  c.shapeDirty = true;
  EnsureShape(c);
  if (!c.body || c.attachedAsTrigger) PlaceOwnObject(c);
}

btTransform BulletScene::ShapeWorldPose(ColliderState& c) {
  const Transform& t = c.self->transform();
  // The centre goes through the full transform, scale included. The pose itself has no scale
  // because the shape was built with it.
  return ToBt(t.TransformPoint(c.self->shapeCenter()), t.rotation());
}

std::optional<btTransform> BulletScene::RelativePose(const Collider& collider,
                                                     const BodyState& body) const {
  const GameObject& bodyObject = body.self->gameObject();
  if (&collider.gameObject() == &bodyObject) {
    // The object frame carries no scale, so the offset takes it: centre 1 on an object of scale 2
    // lies at 2.
    const glm::vec3 offset = bodyObject.transform().lossyScale() * collider.shapeCenter();
    return btTransform(btQuaternion::getIdentity(), ToBt(offset));
  }
  glm::mat4 chain(1.0f);
  glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
  // Climbs from the collider to just below the body, putting each parent's transform in front.
  // Reaching the root first means the collider has left the body.
  for (const GameObject* go = &collider.gameObject(); go != &bodyObject; go = go->parent()) {
    if (!go) return std::nullopt;
    const Transform& t = go->transform();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    chain = local * chain;
    turn = t.localRotation() * turn;
  }
  // The body's own scale comes last. A child at x = 3 with scale 2 and centre 1, under a body of
  // scale 2, lies at (3 + 2) * 2 = 10.
  const glm::vec3 offset = bodyObject.transform().lossyScale() *
                           glm::vec3(chain * glm::vec4(collider.shapeCenter(), 1.0f));
  return btTransform(ToBt(glm::normalize(turn)), ToBt(offset));
}

void BulletScene::BuildBody(BodyState& b) {
  Rigidbody& rb = *b.self;
  // EnsureShape below may free shapes that the old compound still points at.
  PullBody(b);
  std::vector<MassPart> parts;
  uint32_t layers = 0;
  for (Collider* collider : b.solids) {
    ColliderState& c = *collider->state_;
    btCollisionShape* shape = EnsureShape(c);
    if (!shape) continue;
    if (auto relative = RelativePose(*collider, b)) c.localInBody = *relative;
    parts.push_back({shape, c.localInBody});
    // Added together with `parts`, so shapeless colliders are skipped in both and a compound child
    // index finds its collider here.
    b.children.push_back(collider);
    layers |= 1u << c.layer;
  }
  const bool keepAxes = Any(rb.constraints() & RigidbodyConstraints::FreezeRotation);
  const MassProperties mass = ComputeMassProperties(parts, rb.mass(), keepAxes);
  b.principal = mass.principal;
  b.principalInv = mass.principal.inverse();
  b.inertia = mass.inertia;

  btCollisionShape* shape = &b.emptyShape;
  // The match is exact. A lone shape off the centre of mass, or turned from the principal frame,
  // still needs a compound to hold its offset.
  if (parts.size() == 1 && parts[0].pose == b.principal) {
    shape = const_cast<btCollisionShape*>(parts[0].shape);
  } else if (!parts.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const MassPart& part : parts)
      b.compound->addChildShape(b.principalInv * part.pose,
                                const_cast<btCollisionShape*>(part.shape));
    shape = b.compound.get();
  }

  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  b.info.layerBits = layers;
  b.kinematicInWorld = rb.isKinematic();
  // Saved before setMassProps, which sets Bullet's static flag for zero mass; writing the flags
  // afterwards keeps a kinematic body from counting as static.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematicInWorld) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setMassProps(rb.mass(), mass.inertia);
    body.setCollisionFlags(flags);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  ApplyFactors(b);
  // Bullet turns the acceleration into a force using the current mass, so this has to follow
  // setMassProps.
  ApplyGravity(b);
  const Transform& t = rb.transform();
  SetPose(body, ObjectPose(t) * b.principal);
  // The world tensor depends on both the moments and the rotation, so it is refreshed once both
  // are set.
  body.updateInertiaTensor();
  b.lastWorld = PoseStamp::Of(t);
  b.triggersPlaced = false;
  world_->addRigidBody(&body);
  b.inWorld = true;
  b.dirty = false;
}

void BulletScene::ApplyGravity(BodyState& b) const {
  // Zero is written, not skipped, so that gravity set earlier does not linger.
  b.body->setGravity(b.self->useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void BulletScene::ApplyFactors(BodyState& b) const {
  const RigidbodyConstraints c = b.self->constraints();
  auto free = [c](RigidbodyConstraints flag) { return Any(c & flag) ? btScalar(0) : btScalar(1); };
  // A frozen axis gets factor 0: FreezePositionY alone gives (1, 0, 1).
  b.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                    free(RigidbodyConstraints::FreezePositionY),
                                    free(RigidbodyConstraints::FreezePositionZ)));
  b.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                     free(RigidbodyConstraints::FreezeRotationY),
                                     free(RigidbodyConstraints::FreezeRotationZ)));
}

// ---- Settings and lookups ------------------------------------------------------------------

void BulletScene::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // The bodies ignore the world's gravity, so the new value has to be given to them one by one.
  for (BodyState* b : bodies_) ApplyGravity(*b);
}

void BulletScene::SetLayerCollision(int a, int b, bool collide) {
  assert(a >= 0 && a < kLayers && b >= 0 && b < kLayers && "layer out of range");
  // The assert is gone in release builds, where a bad index would otherwise shift and write out of
  // bounds.
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  const uint32_t before = matrix_[a];
  if (collide) {
    // Both rows are written to keep the matrix symmetric: layers 2 and 5 set bit 5 in row 2 and
    // bit 2 in row 5. Comparing one row is then enough to notice a change.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  if (matrix_[a] != before) refilter_ = true;  // existing pairs were let in by the old matrix
}

bool BulletScene::GetLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return (matrix_[a] >> b) & 1u;
}

bool BulletScene::LayersCollide(uint32_t a, uint32_t b) const {
  // Visits the set bits from the lowest up, clearing one per turn: 0b1010 checks rows 1 and 3. An
  // empty mask touches nothing.
  for (; a != 0; a &= a - 1)
    if (matrix_[std::countr_zero(a)] & b) return true;
  return false;
}

bool BulletScene::ProxiesMayTouch(const ProxyInfo& a, const ProxyInfo& b) const {
  if (a.body == b.body) return false;  // two static objects, or parts of one body
  if (!a.trigger && !b.trigger) {
    const bool aDynamic = a.body && !a.body->kinematicInWorld;
    const bool bDynamic = b.body && !b.body->kinematicInWorld;
    if (!aDynamic && !bDynamic) return false;  // nothing would move and nothing reports it
  }
  // A body without a usable solid shape has no layer bits, so it is refused here.
  return LayersCollide(a.layerBits, b.layerBits);
}

Collider* BulletScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const std::vector<Collider*>& children = info->body->children;
  // A lone child is the answer whatever the index, as its shape may sit on the body directly. With
  // several children, an index of -1 gives null.
  if (children.size() == 1) return children[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
    return children[childIndex];
  return nullptr;
}

}  // namespace engine::detail
