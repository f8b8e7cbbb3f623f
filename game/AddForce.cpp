/*
 * Runs the pushes as one routine started in Start and ties it to the obstacle's break event, so a
 * break during any wait cancels the pushes still to come.
 */
#include "game/AddForce.h"

#include "game/BreakableObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace Qivo {

void AddForce::Start() {
  breakable_ = engine::Ref<BreakableObstacle>(GetComponent<BreakableObstacle>());
  if (breakable_) {
    // The Ref turns null when this component is destroyed, so a later break skips the handler.
    const engine::Ref<AddForce> self(this);
    breakToken_ = breakable_->OnBreak.Add([self] {
      if (self) self->HandleOnBreak();
    });
  }
  if (auto* body = GetComponent<engine::Rigidbody>())
    pushing_ = StartRoutine(PushRoutine(engine::Ref<engine::Rigidbody>(body)));
}

engine::Routine AddForce::PushRoutine(engine::Ref<engine::Rigidbody> body) {
  int count = Loop == kEndless ? kEndlessPushes : Loop;
  co_await engine::WaitForSeconds(Delay);
  while (count > 0) {
    // The body may be destroyed during either wait.
    if (!body) co_return;
    body->AddForce(Force, engine::ForceMode::Force);
    co_await engine::WaitForSeconds(DelayBetweenLoop);
    count -= 1;
  }
}

void AddForce::HandleOnBreak() {
  if (breakable_) breakable_->OnBreak.Remove(breakToken_);
  breakToken_ = 0;
  StopRoutine(pushing_);
  pushing_ = {};
}

}  // namespace Qivo
