/*
 * Asks the scheduler about the routine, but only after the shared liveness block shows that the
 * scheduler still exists.
 */
#include "platform/routine/RoutineHandle.h"

#include "platform/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
  return schedulerLife_ && schedulerLife_->alive && scheduler_->IsRunning(slot_, generation_);
}

}  // namespace engine
