/*
 * Blinks a goal by handing its renderer's material to a routine that swaps the colour at a fixed
 * interval and has no end of its own.
 */
#include "game/GoalFlash.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <glm/vec4.hpp>

namespace Qivo {

void GoalFlash::Start() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::LogWarning("GoalFlash", "goal '" + gameObject().name() + "' has no renderer to flash");
    return;
  }
  StartRoutine(FlashRoutine(renderer->material()));
}

engine::Routine GoalFlash::FlashRoutine(std::shared_ptr<engine::Material> material) {
  // Read once, before the first write; read inside the loop it would pick up the white.
  const glm::vec4 own = material->color();
  // Even flashes show the goal's colour, odd ones white.
  for (bool white = false;; white = !white) {
    material->SetColor(white ? glm::vec4(1.0f) : own);
    co_await engine::WaitForSeconds(kFlashInterval);
  }
}

}  // namespace Qivo
