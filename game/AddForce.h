#pragma once
// AddForce: a pusher for moving obstacles. Before the first frame it starts a routine that waits
// Delay seconds and then gives its object's rigid body one physics step of Force every
// DelayBetweenLoop seconds, Loop times (-1: for as long as a level lasts). When a breakable
// obstacle on the same object bursts, the pushing stops at once.
//
// It adds its handler to the obstacle's OnBreak; a BreakableGroup above that takes the event
// over later drops it, so templates keep the two apart unless the group's Start runs first.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

namespace Qivo {

class BreakableObstacle;

class AddForce : public engine::Component {
 public:
  // Loop value meaning "practically endless".
  static constexpr int kEndless = -1;
  // How many pushes kEndless stands for: more than any level lasts.
  static constexpr int kEndlessPushes = 1000000;

  glm::vec3 Force{0.0f};
  // Number of pushes; kEndless for no practical end, 0 (or below) for none.
  int Loop = 0;
  // Seconds before the first push.
  float Delay = 0.0f;
  // Seconds after each push before the next.
  float DelayBetweenLoop = 0.0f;

  // The obstacle broke: stop pushing and let go of its event.
  void HandleOnBreak();
  // True while the push routine is running.
  bool isPushing() const { return pushing_.IsRunning(); }

  void Start() override;

 private:
  engine::Routine PushRoutine(engine::Ref<engine::Rigidbody> body);

  engine::Ref<BreakableObstacle> breakable_;
  engine::EventToken breakToken_ = 0;
  engine::RoutineHandle pushing_;
};

}  // namespace Qivo
