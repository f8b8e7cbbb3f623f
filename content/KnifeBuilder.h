#pragma once
// The knife the player flips: its body, its two colliders and the launch tuning.

namespace engine {
class GameObject;
}

namespace Qivo {

class PlayerController;

// Tuning of one launch: a tap from rest flips the knife about one turn and lands it blade first
// two to three blade lengths ahead.
struct KnifeTuning {
  static constexpr float kMass = 1.0f;
  static constexpr float kJumpUp = 6.2f;        // m/s, world y
  static constexpr float kJumpForward = 1.35f;  // m/s, world x
  static constexpr float kSpinImpulse = 0.06f;  // N m s about the knife's own z
};

// Builds the knife as a root of the active scene at (x, y), returning its controller.
PlayerController& BuildKnife(float x, float y);

}  // namespace Qivo
