#pragma once
// PlayerController: the knife. Each accepted tap launches it (a fixed change of velocity, then a
// spin impulse 0.02 s later); once it has swung through its lower half-turn the spin is braked
// hard in a fixed angle window, so it comes down blade first. The blade's trigger sticks into
// wood, cuts breakable obstacles, dies on deadly ones and wins on goals; the body's solid
// collider bounces off wood.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>

#include <optional>

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Qivo {

class ColliderTrigger;

class PlayerController : public engine::Component {
 public:
  static constexpr float slowAngularDrag = 6.0f;
  static constexpr float normalAngularDrag = 0.05f;

  // Set in the scene.
  engine::Ref<engine::Rigidbody> rbBody;
  engine::Ref<ColliderTrigger> bodyCollider;
  engine::Ref<ColliderTrigger> cutCollider;
  glm::vec3 jumpForce{0.0f};   // world space velocity change per launch
  glm::vec3 jumpTorque{0.0f};  // local space angular impulse, 0.02 s after the launch

  // Moves the knife to the level's start height (at the next tween update) and makes it ready.
  void Init(float posY);
  // Back to the recorded start pose, dynamic, not spinning, not ready.
  void Reset();
  // Wins the level at once (for a control or an animation event).
  void Win();
  // A tap the UI hands on to the level (the start button's: it starts the level and flips the
  // knife like a tap on the level itself); taken by this frame's Update, or the next one's.
  void TakeTap() { tapFromUi_ = true; }
  // Holds the knife's play while a video plays over the level (the skip button's): it stops
  // where it is and takes no taps or contacts, and a win on its way waits. ResumePlay gives it
  // back as it was (the video brought no skip); a level loaded meanwhile ends the hold.
  void HoldPlay();
  void ResumePlay();

  bool isPlayerReady() const { return isPlayerReady_; }
  int jumpCount() const { return jumpCount_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The contact handlers (public so tests can drive them without geometry).
  void HandleOn_CutTriggerEnter(engine::Collider& other);
  void HandleOn_BodyCollisionEnter(const engine::Collision& collision);

 private:
  engine::Routine LaunchRoutine();
  void PlayLaunchSound();

  glm::vec3 playerOriginPos{0.0f};
  glm::vec3 playerOriginEulerAngel{0.0f};
  float jumpTime = 0.0f;
  glm::vec3 tapEuler{0.0f};
  bool isRotateOverLowerCircle = false;
  bool canSlowRotateSpeed = false;
  bool isPlayerReady_ = false;
  // The pointer's current touch went down on the level, not on the UI or the banner.
  bool pressOnLevel_ = false;
  bool tapFromUi_ = false;
  // The win 0.6 s after a goal, while it is pending.
  engine::Tween winCall_;
  struct Held {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool kinematic = false;
    bool ready = false;
  };
  std::optional<Held> held_;
  int jumpCount_ = 0;
  uint64_t cutSubscription_ = 0;
  uint64_t bodySubscription_ = 0;
};

}  // namespace Qivo
