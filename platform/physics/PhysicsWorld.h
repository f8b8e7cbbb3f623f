#pragma once
// PhysicsWorld: the world's rigid-body simulation (on Bullet, kept out of this header). A frame
// system: each fixed step of the World it syncs moved transforms into the simulation, steps exactly
// once, applies drag, writes body poses back to their transforms and then delivers the contact
// events of that step (trigger and collision enter / stay / exit) to the components involved.
// Components find it through Of(world), which adds it to a world that has none; it must outlive
// them, which the World's own teardown order (scenes before systems) guarantees.
// Bodies that rest for two seconds fall asleep: they keep touching but hear no stay events until
// something wakes them (a force, a new velocity, a teleport, their support moving or vanishing).
// Layers: 32, with a collision matrix (all pairs collide until told otherwise).

#include "platform/core/World.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

namespace detail {
class BulletScene;
}

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};        // surface normal at the hit, world space
  float distance = 0.0f;         // from the ray's origin
  Collider* collider = nullptr;  // valid this frame
  // The hit collider's body, or null for a static collider.
  Rigidbody* rigidbody() const;
};

class PhysicsWorld final : public FrameSystem {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The physics of `world`, added to it on first use.
  static PhysicsWorld& Of(World& world);

  // Starts the simulation over with what the world holds now, as a world that never held
  // anything else would run it: a level load calls it, so that a level played after others
  // runs bit for bit as when the game starts on it. Before the next step or query the Bullet
  // world is built anew (no broadphase pairs, contact caches or solver state from before;
  // bodies and colliders added in their creation order; each body keeps its velocities), and
  // the fixed-step grid starts again at this frame: the next step comes a whole step after it.
  // Contact pairs that still touch go on as they were (no new enter events).
  void Restart();
  // The scaled game time of the last Restart (0 before the first): what a replay of the
  // simulation times its input from.
  double restartTime() const { return restartTime_; }

  void FixedStep(float dt) override;
  // Brings the simulation up to date with components and transforms now (each step and each ray
  // cast do this on their own).
  void SyncTransforms();

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 gravity);

  // Whether colliders on layers a and b may touch (symmetric; both 0..31).
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  // The nearest collider on a layer in `layerMask` that the ray meets within maxDistance;
  // `direction` need not be normalised. Colliders the ray starts inside are not reported.
  std::optional<RaycastHit> Raycast(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every such collider, nearest first.
  std::vector<RaycastHit> RaycastAll(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Fixed steps simulated so far.
  int64_t stepCount() const { return steps_; }
  // Wall seconds spent in Bullet's own step so far, the yardstick of the engine's physics cost.
  double bulletStepSeconds() const;

  // Engine internal: the Bullet side, for Rigidbody and Collider.
  detail::BulletScene& scene() { return *scene_; }

 private:
  World* world_;  // the world owns this system
  std::unique_ptr<detail::BulletScene> scene_;
  int64_t steps_ = 0;
  double restartTime_ = 0.0;
};

}  // namespace engine
