#pragma once
// KnifeLook: how a stuck knife looks. The blade sticks whenever its trigger meets wood, whatever
// the knife's angle, so a knife that sweeps flat over a block's top would rest lying on it with
// its point out over the side. The body stays exactly where the physics left it (the next launch
// starts from there); only the model the player sees turns about the point where the blade went
// in, so the blade goes into the wood point first, and eases back onto the body when it leaves.
//
// It watches the body rather than being told: the stick is the moment the body turns kinematic,
// and the wood is the last one the blade's trigger entered in that frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Qivo {

class ColliderTrigger;

// A stuck look, in the world's x-y plane: where the tip shows and which way the blade points
// (a unit vector from the guard towards the tip).
struct StuckPose {
  glm::vec2 tip{0.0f};
  glm::vec2 direction{0.0f, -1.0f};
};

// How a blade from `guard` to `tip` (world x-y) that was moving along `motion` should look
// stuck in wood whose bounds are `woodMin`..`woodMax`. The face it went in through is the one
// reached first going back along its motion from the part of the blade inside the wood; the
// blade then points into that face, leaning at most `maxLean` degrees the way it lay, with its
// tip at least `minDepth` and at most `maxDepth` deep. A blade that already goes in like that
// keeps its pose.
StuckPose FitStuckPose(glm::vec2 guard, glm::vec2 tip, glm::vec2 motion, glm::vec2 woodMin,
                       glm::vec2 woodMax, float maxLean = 30.0f, float minDepth = 0.2f,
                       float maxDepth = 0.45f);

class KnifeLook : public engine::Component {
 public:
  // Set in the scene: the knife's body, the blade's trigger, the model (a child of the body's
  // object whose origin is the tip) and the tip's and guard's heights in the body's frame.
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<ColliderTrigger> blade;
  engine::Ref<engine::GameObject> model;
  float tipY = -0.42f;
  float guardY = 0.18f;
  // Seconds the model takes to settle back onto the body after leaving the wood.
  float releaseTime = 0.12f;

  // True while the model is turned away from the body's own pose.
  bool isPosed() const { return posed_ || releasing_; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Stick(const engine::Collider& wood);

  engine::Ref<engine::Collider> woodThisFrame_;
  uint64_t subscription_ = 0;
  bool wasStuck_ = false;
  bool posed_ = false;
  bool releasing_ = false;
  float releaseElapsed_ = 0.0f;
  glm::vec3 motion_{0.0f};  // the body's velocity in the last frame it flew
  glm::vec3 neutralPosition_{0.0f};
  glm::quat neutralRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 posedPosition_{0.0f};
  glm::quat posedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Qivo
