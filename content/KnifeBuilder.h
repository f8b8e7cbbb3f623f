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

// The knife's look, in its body's frame (the root at the blade's middle, the tip down). The model
// the player sees is larger than the colliders, grown from the tip so that the point that sticks
// is where it looks to be; the colliders, mass and launch tuning are those above.
struct KnifeLookSize {
  static constexpr float kScale = 1.3f;
  static constexpr float kTipY = -0.42f;  // the tip, shared by the look and the blade's trigger
  // The far end of the pommel, with the look's scale.
  static constexpr float kPommelY = kTipY + 1.04f * kScale;
};

// Builds the knife as a root of the active scene at (x, y), returning its controller.
PlayerController& BuildKnife(float x, float y);

}  // namespace Qivo
