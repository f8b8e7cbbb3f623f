#include "game/BreakableObstacle.h"

#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <string>

namespace Qivo {

namespace {

// Makes a half dynamic and gives it one step of force.
void Release(const engine::Ref<engine::Rigidbody>& half, glm::vec3 force) {
  if (!half) return;
  half->SetIsKinematic(false);
  half->AddForce(force, engine::ForceMode::Force);
}

void SetRendererMaterial(engine::GameObject& object,
                         const std::shared_ptr<engine::Material>& material) {
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
    renderer->SetSharedMaterial(material);
    return;
  }
  engine::LogWarning("BreakableObstacle", "no renderer to colour on '" + object.name() + "'");
}

}  // namespace

void BreakableObstacle::Awake() {
  breakForce = glm::vec3(0.0f, 300.0f, 200.0f);
  collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void BreakableObstacle::Explosion() {
  // The blade may touch the obstacle again in the same flight; it bursts only once.
  if (broken_) return;
  broken_ = true;
  if (collider) collider->SetEnabled(false);
  Release(part1, breakForce);
  Release(part2, glm::vec3(breakForce.x, breakForce.y, -breakForce.z));
  if (auto* burst = GetComponentInChildren<engine::ParticleSystem>()) burst->Play();
  if (OnBreak.HasSubscribers()) OnBreak.Invoke();
  OnBreak.Clear();
}

void BreakableObstacle::SetInsideMaterial(const std::shared_ptr<engine::Material>& material) {
  for (const engine::Ref<engine::Rigidbody>& half : {part1, part2}) {
    if (!half || half->gameObject().childCount() == 0) continue;
    SetRendererMaterial(*half->gameObject().GetChild(0), material);
  }
}

void BreakableObstacle::SetOutsideMaterial(const std::shared_ptr<engine::Material>& material) {
  for (const engine::Ref<engine::Rigidbody>& half : {part1, part2}) {
    if (half) SetRendererMaterial(half->gameObject(), material);
  }
}

const BreakableObstacle::Palette* BreakableObstacle::LevelPalette(std::string_view user) {
  const engine::Ref<LevelController>& level = GameController::Instance()->LevelController;
  if (!level || level->ColorMaterials.empty()) {
    engine::LogWarning(user,
                       "the level controller has no colour palette; colours left as they are");
    return nullptr;
  }
  return &level->ColorMaterials;
}

}  // namespace Qivo
