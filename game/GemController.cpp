/*
 * Turns a waiting gem and pays it out on the player's first touch, with isCollected stopping both
 * the spin and any later payout.
 */
#include "game/GemController.h"

#include "game/GameController.h"
#include "game/Layers.h"
#include "game/SoundController.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "services/QivoSauce.h"
#include "ui/GameScene.h"

namespace Qivo {

void GemController::Update() {
  if (isCollected || !shouldRotate) return;
  transform().Rotate(glm::vec3(0.0f, kSpinSpeed * engine::Time::deltaTime(), 0.0f));
}

void GemController::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::Player) || isCollected) return;
  Collect();
}

void GemController::Collect() {
  // Set before the payout, so a second player collider entering the trigger finds the gem already
  // taken.
  isCollected = true;
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("coin_reward", false, 1.0f, 0.05f);
  GameController* game = GameController::Instance();
  game->SetGem(engine::SaturatingAdd(game->Gem(), 1));
  if (GameScene* scene = GameScene::Instance()) scene->ShakeGem();
  QivoSauce::PlayHaptic(engine::HapticTypes::MediumImpact);
  if (collectParticle) {
    // Has to happen before the gem is deactivated, because children of an inactive object go
    // inactive with it and the effect would not show.
    collectParticle->gameObject().SetParent(gameObject().parent());
    collectParticle->Play();
  }
  gameObject().SetActive(false);
}

}  // namespace Qivo
