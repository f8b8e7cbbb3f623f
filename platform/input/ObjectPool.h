#pragma once
// ObjectPool: reuse of template instances that come and go all the time (flying coins, floating
// score texts, marker icons) instead of building and destroying them each time.
//
// Despawn deactivates an instance and parks it under a pool root object ("ObjectPool") in the
// instance's scene; Spawn hands a parked instance of the same template back, moved, reparented and
// reactivated, or instantiates a new one. A pool belongs to its scene: unloading the scene destroys
// the root with every parked instance, and because the pool only keeps Refs nothing dead is ever
// handed out again. Templates are told apart by name, or by address when they have no name.
//
// Each spawn reactivates the instance (OnEnable on its components) and then calls OnSpawned on
// every IPoolable component of its tree; each despawn calls OnDespawned first and then deactivates
// it (OnDisable). A reused instance gets its template's local scale back; everything else on it is
// as the last user left it, so a component that needs a fresh state resets it in OnSpawned.

#include "platform/core/World.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Optional interface for components on pooled objects (derive from Component and IPoolable).
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // After the instance is placed and active again (also on its very first spawn).
  virtual void OnSpawned() {}
  // Before the instance is deactivated and parked.
  virtual void OnDespawned() {}
};

class ObjectPool {
 public:
  // An active instance of `source` at the world pose given, as the last child of `parent` (or a
  // root of the active scene). Reuses a parked instance of the same template from the pool of
  // the scene it lands in when there is one.
  static GameObject* Spawn(const Template& source, glm::vec3 position = glm::vec3(0.0f),
                           glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                           GameObject* parent = nullptr);

  // Deactivates a spawned instance and parks it for reuse. Null, an instance already parked or
  // one about to be destroyed do nothing; an object the pool did not make is destroyed with a
  // warning, as there is nowhere to keep it.
  static void Despawn(GameObject* object);
  // The same once `delaySeconds` of scaled time have passed (at once when it is not positive).
  // Cancelled when the instance is despawned or spawned again in the meantime.
  static void Despawn(GameObject* object, float delaySeconds);

  // True for an instance made by the pool that is out in use (spawned and not despawned since).
  static bool IsSpawned(const GameObject* object);
};

}  // namespace engine
