#pragma once
// Physics: static shortcuts to the current world's PhysicsWorld, for game code that does not keep
// one at hand (ray casts, gravity, the layer matrix).

#include "platform/physics/PhysicsWorld.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct Physics {
  static constexpr uint32_t kDefaultRaycastLayers = PhysicsWorld::kAllLayers;

  static std::optional<RaycastHit> Raycast(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = PhysicsWorld::kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static std::vector<RaycastHit> RaycastAll(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = PhysicsWorld::kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  static glm::vec3 gravity();
  static void SetGravity(glm::vec3 gravity);
  // True stops contacts between the two layers; false lets them touch again.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
