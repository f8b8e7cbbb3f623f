#pragma once
// CameraFollow: eases a scene object (the camera rig or the camera) after a target on the axes
// it is told to follow, with a critically damped spring so the view glides after the knife
// instead of jerking with every flip. Runs in LateUpdate, after the knife has moved this frame.
//
// The target is an object rather than a transform: transforms live inside their objects, and only
// objects and components can be watched by a Ref that notices when they are destroyed.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

namespace Qivo {

class CameraFollow : public engine::Component {
 public:
  // What is followed (its world position), set in the scene. Without one the follower stays put.
  engine::Ref<engine::GameObject> Target;
  // Roughly the seconds the follower takes to catch up.
  float SmoothTime = 0.3f;
  // A non-zero component follows the target on that axis; zero keeps the follower's own value.
  glm::vec3 Axis{0.0f};
  // Added to the target's position to make the goal.
  glm::vec3 offset{0.0f};
  // The spring's state, carried from frame to frame.
  glm::vec3 velocity{0.0f};

  // offset = own world position - target's world position, so the present framing is kept.
  void SetupOffset();

  void LateUpdate() override;

 private:
  // True when there is a target; otherwise warns once and says false.
  bool HasTarget();

  bool warnedNoTarget_ = false;
};

}  // namespace Qivo
