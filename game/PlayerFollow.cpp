/*
 * Snaps the object to its target in each update, with no easing.
 */
#include "game/PlayerFollow.h"

#include "platform/core/Log.h"

namespace Qivo {

void PlayerFollow::Update() {
  if (!Target) {
    // The flag is never cleared, so a target lost again later logs nothing.
    if (!warnedNoTarget_) {
      warnedNoTarget_ = true;
      engine::LogWarning("PlayerFollow", "\"" + name() + "\" has no target to follow");
    }
    return;
  }
  const glm::vec3 target = Target->transform().position();
  const glm::vec3 own = transform().position();
  transform().SetPosition({target.x, own.y, target.z});
}

}  // namespace Qivo
