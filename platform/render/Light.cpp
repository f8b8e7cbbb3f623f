/*
 * Lights join one static list shared by all worlds, so the pick filters by world, and disabling
 * the chosen light passes the role to the next to have joined.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/LiveList.h"

namespace engine {

Light* Light::active() {
  if (!World::HasCurrent()) return nullptr;
  for (Light* light : LiveList<Light>::All())
    if (LiveList<Light>::InWorld(light, World::Current())) return light;
  return nullptr;
}

glm::vec3 Light::direction() const {
  return transform().forward();
}

void Light::OnEnable() {
  LiveList<Light>::Add(this);
}
void Light::OnDisable() {
  LiveList<Light>::Remove(this);
}

}  // namespace engine
