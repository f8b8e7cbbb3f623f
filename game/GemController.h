#pragma once
// GemController: a gem floating in a level for the knife to pick up in flight. It spins about
// its own y axis while it waits; the first touch of a collider tagged "Player" collects it once:
// a sound, one more gem in the balance, a pulse of the game screen's gem icon, a haptic, the
// collect effect left behind where the gem was, and the gem gone.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Qivo {

class GemController : public engine::Component {
 public:
  // Degrees per second of the waiting spin.
  static constexpr float kSpinSpeed = 180.0f;

  // The gem spins while it waits.
  bool shouldRotate = false;
  // Played where the gem was collected; moved out from under the gem so it outlives it.
  engine::Ref<engine::ParticleSystem> collectParticle;
  bool isCollected = false;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Collect();
};

}  // namespace Qivo
