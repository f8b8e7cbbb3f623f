#include "game/CameraFollow.h"

#include "game/SmoothDamp.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace Qivo {

void CameraFollow::SetupOffset() {
  if (!HasTarget()) return;
  offset = transform().position() - Target->transform().position();
}

void CameraFollow::LateUpdate() {
  if (!HasTarget()) return;
  const glm::vec3 own = transform().position();
  const glm::vec3 goal = Target->transform().position() + offset;
  glm::vec3 point = own;
  for (int axis = 0; axis < 3; ++axis)
    if (Axis[axis] != 0.0f) point[axis] = goal[axis];
  transform().SetPosition(SmoothDamp(own, point, velocity, SmoothTime, engine::Time::deltaTime()));
}

bool CameraFollow::HasTarget() {
  if (Target) return true;
  // A scene without the reference is a content slip: say so once, not sixty times a second.
  if (!warnedNoTarget_) {
    warnedNoTarget_ = true;
    engine::LogWarning("CameraFollow", "\"" + name() + "\" has no target to follow");
  }
  return false;
}

}  // namespace Qivo
