/*
 * Runs a Bullet scene in step with a World and answers ray queries against it. A query takes one
 * path: MakeRay turns the arguments into a bounded line, Cast syncs the scene and feeds Bullet's
 * hits through RayCollector, and ToRaycastHit turns a hit fraction back into a point and a
 * distance. Fixed steps and ray casts both sync first, so they see transforms moved since the last
 * step. Gravity and the layer matrix live in the BulletScene, not here.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Bullet needs a finite ray; nothing in a level is this far away.
constexpr float kLongestRay = 1.0e5f;

using detail::ToBt;
using detail::ToGlm;

// `fraction` is the hit's place along the ray, 0 at the origin and 1 at the far end; the normal is
// in world space.
struct Hit {
  btScalar fraction;
  Collider* collider;
  btVector3 normal;
};

// Keeps the nearest hit, or every hit when given a list, one per compound child. The nearest
// is kept in place so a single ray cast (the camera casts several a second) allocates nothing.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const detail::BulletScene& scene, uint32_t layerMask, bool hitTriggers,
               std::vector<Hit>* all)
      : scene_(&scene), layerMask_(layerMask), hitTriggers_(hitTriggers), all_(all) {}

  // Coarse filter per Bullet object. One object may hold colliders on several layers, so passing
  // here does not settle the matter; addSingleResult checks the collider that was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const detail::ProxyInfo*>(object->getUserPointer());
    if (!info || !(info->layerBits & layerMask_)) return false;
    return hitTriggers_ || !info->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 stands for a hit
    // without shape info.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = scene_->ColliderOf(result.m_collisionObject, child);
    // A refused hit returns the limit unchanged, so the ray is not cut short and colliders behind
    // it are still found.
    if (!collider || !(layerMask_ & (1u << collider->gameObject().layer())) ||
        (collider->isTrigger() && !hitTriggers_))
      return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (all_) {
      all_->push_back({result.m_hitFraction, collider, normal});
      m_collisionObject = result.m_collisionObject;
      // Leaving the limit where it was keeps Bullet looking past this hit; returning the hit's own
      // fraction would drop those farther away.
      return m_closestHitFraction;
    }
    if (!nearest || result.m_hitFraction < nearest->fraction)
      nearest = Hit{result.m_hitFraction, collider, normal};
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    return result.m_hitFraction;
  }

  std::optional<Hit> nearest;

 private:
  const detail::BulletScene* scene_;
  uint32_t layerMask_;
  bool hitTriggers_;
  std::vector<Hit>* all_;
};

// One ray's line in Bullet's terms; `length` is 0 when there is nothing to cast.
struct Ray {
  glm::vec3 origin;
  glm::vec3 unit;
  float length = 0.0f;
};

// Gives an empty ray for a zero direction or a distance of zero or less, and the negated tests
// catch NaN too. Direction (0, 0, 5) with an infinite distance becomes unit (0, 0, 1) and length
// 100000.
Ray MakeRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  const float length = std::min(maxDistance, kLongestRay);
  const float size = glm::length(direction);
  if (!(size > 0.0f) || !(length > 0.0f)) return {};
  return {origin, direction / size, length};
}

// Casts `ray`, collecting every hit into `all` when it is given, else only the nearest.
std::optional<Hit> Cast(detail::BulletScene& scene, const Ray& ray, uint32_t layerMask,
                        QueryTriggerInteraction triggers, std::vector<Hit>* all) {
  scene.Sync();
  RayCollector collector(scene, layerMask, triggers == QueryTriggerInteraction::Collide, all);
  scene.world().rayTest(ToBt(ray.origin), ToBt(ray.origin + ray.unit * ray.length), collector);
  return collector.nearest;
}

// The unit direction makes lengths real distances: a fraction of 0.25 on a ray of length 20 is a
// hit 5 from the origin.
RaycastHit ToRaycastHit(const Ray& ray, const Hit& h) {
  const float fraction = static_cast<float>(h.fraction);
  return {ray.origin + ray.unit * (ray.length * fraction), glm::normalize(ToGlm(h.normal)),
          ray.length * fraction, h.collider};
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world), scene_(std::make_unique<detail::BulletScene>()) {}

// Defined here, where BulletScene is a complete type, because the unique_ptr needs that to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.GetSystem<PhysicsWorld>()) return *physics;
  return world.AddSystem<PhysicsWorld>(world);
}

void PhysicsWorld::Restart() {
  scene_->RequestRestart();
  world_->clock().RestartFixedSteps();
  restartTime_ = world_->clock().time();
}

// The order matters: Sync brings in moved transforms before Bullet steps, and contacts are
// collected before any are delivered. Handlers already find this step counted in stepCount().
void PhysicsWorld::FixedStep(float dt) {
  scene_->Sync();
  scene_->Simulate(dt);
  scene_->contacts().Collect();
  ++steps_;
  scene_->contacts().Deliver();
}

double PhysicsWorld::bulletStepSeconds() const {
  return scene_->bulletStepSeconds();
}

void PhysicsWorld::SyncTransforms() {
  scene_->Sync();
}

glm::vec3 PhysicsWorld::gravity() const {
  return scene_->gravity();
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  scene_->SetGravity(gravity);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  scene_->SetLayerCollision(a, b, collide);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  return scene_->GetLayerCollision(a, b);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  const Ray ray = MakeRay(origin, direction, maxDistance);
  if (!(ray.length > 0.0f)) return std::nullopt;
  const std::optional<Hit> nearest = Cast(*scene_, ray, layerMask, triggers, nullptr);
  if (!nearest) return std::nullopt;
  return ToRaycastHit(ray, *nearest);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  const Ray ray = MakeRay(origin, direction, maxDistance);
  if (!(ray.length > 0.0f)) return {};
  std::vector<Hit> found;
  Cast(*scene_, ray, layerMask, triggers, &found);
  // Fractions of one ray sort just like distances; hits at the same fraction keep the order in
  // which Bullet reported them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const Hit& h : found) hits.push_back(ToRaycastHit(ray, h));
  return hits;
}

}  // namespace engine
