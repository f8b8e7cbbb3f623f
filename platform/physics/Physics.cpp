/*
 * Forwards ray casts, gravity and layer settings to the PhysicsWorld of the current world. It
 * keeps no state of its own, so the same call can reach a different world once the current one
 * changes.
 */
#include "platform/physics/Physics.h"

namespace engine {

namespace {
// Looked up on each call; a stored reference could outlast a change of world.
PhysicsWorld& Current() {
  return PhysicsWorld::Of(World::Current());
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

glm::vec3 Physics::gravity() {
  return Current().gravity();
}

void Physics::SetGravity(glm::vec3 gravity) {
  Current().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The world stores whether layers collide, the opposite sense: ignore = true is passed on as
  // false, and the getter below flips it back.
  Current().SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return !Current().GetLayerCollision(a, b);
}

}  // namespace engine
