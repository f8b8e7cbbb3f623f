/*
 * Bursts an obstacle and colours its parts from the level's palette. Explosion drives the burst in
 * a fixed order: it marks the obstacle broken, frees the halves, plays the tinted effect and
 * raises OnBreak last, so handlers see the finished state. The material setters work on the same
 * two halves but leave the broken flag alone.
 */
#include "game/BreakableObstacle.h"

#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <glm/common.hpp>

#include <string>

namespace Qivo {

namespace {

// Makes a half dynamic, gives it one step of force and sets it tumbling.
void Release(const engine::Ref<engine::Rigidbody>& half, glm::vec3 force, glm::vec3 spin) {
  if (!half) return;
  // This comes before the push because a kinematic body does not respond to forces.
  half->SetIsKinematic(false);
  half->AddForce(force, engine::ForceMode::Force);
  half->SetAngularVelocity(spin);
}

// The juice takes the colour of the fruit it comes out of, with a paler second colour so the
// drops are not all one flat tone.
void TintBurst(engine::ParticleSystem& burst, const engine::Ref<engine::Rigidbody>& half) {
  if (!half) return;
  auto* renderer = half->gameObject().GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr || !renderer->sharedMaterial()) return;
  const glm::vec4 peel = renderer->sharedMaterial()->color();
  burst.settings.startColor = glm::vec4(glm::vec3(peel), 1.0f);
  // Mixes 35% white into the peel: a channel of 0.2 becomes 0.2 * 0.65 + 0.35 = 0.48. Alpha is set
  // to 1 whatever the material's own.
  burst.settings.startColorAlt = glm::vec4(glm::mix(glm::vec3(peel), glm::vec3(1.0f), 0.35f), 1.0f);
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
  // Overwrites any push and spin set before Awake; later changes hold until the burst.
  breakForce = glm::vec3(150.0f, 250.0f, 0.0f);
  breakSpin = glm::vec3(0.0f, -7.0f, -5.0f);
  collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void BreakableObstacle::Explosion() {
  // The blade may touch the obstacle again in the same flight; it bursts only once.
  if (broken_) return;
  // Set before anything else runs, so a handler that calls Explosion again returns at the guard
  // above.
  broken_ = true;
  if (collider) collider->SetEnabled(false);
  Release(part1, breakForce, breakSpin);
  // Only x changes sign: (150, 250, 0) becomes (-150, 250, 0), while the spin (0, -7, -5) becomes
  // (0, 7, 5).
  Release(part2, glm::vec3(-breakForce.x, breakForce.y, breakForce.z),
          glm::vec3(breakSpin.x, -breakSpin.y, -breakSpin.z));
  if (auto* burst = GetComponentInChildren<engine::ParticleSystem>()) {
    TintBurst(*burst, part1);
    burst->Play();
  }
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
  // Points into the level controller's own vector, so use it at once; it dangles if that vector is
  // destroyed or reallocated.
  return &level->ColorMaterials;
}

}  // namespace Qivo
