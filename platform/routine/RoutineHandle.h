#pragma once
// RoutineHandle: names one started routine so it can be stopped (Component::StopRoutine) or
// watched. A small copyable value that never dangles: once the routine has ended, been stopped,
// lost its component or outlived its world, it simply reads as not running.

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>

namespace engine {

class RoutineScheduler;

class RoutineHandle {
 public:
  RoutineHandle() = default;

  // True until the routine finishes or is stopped (a stop requested from inside the routine
  // itself counts at once, though its frame goes only when it next suspends).
  bool IsRunning() const;

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return a.scheduler_ == b.scheduler_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::shared_ptr<detail::Life> schedulerLife, RoutineScheduler* scheduler,
                uint32_t slot, uint32_t generation)
      : schedulerLife_(std::move(schedulerLife)),
        scheduler_(scheduler),
        slot_(slot),
        generation_(generation) {}

  // The scheduler's own liveness block: the handle may outlive the world.
  std::shared_ptr<detail::Life> schedulerLife_;
  RoutineScheduler* scheduler_ = nullptr;
  // A slot of the scheduler's task table and the generation it had when this routine started.
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
