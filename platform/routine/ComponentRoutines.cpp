// Component's routine and timed-call members: thin forwards to the world's RoutineScheduler, kept
// here so the core does not depend on the routine module's internals.

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

#include <string>

namespace engine {

namespace {
// Below this a repeating call would fire every frame forever without keeping any beat.
constexpr float kMinimumRepeatRate = 0.00001f;

RoutineScheduler& SchedulerOf(const Component& component) {
  return component.gameObject().world().routines();
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
  return SchedulerOf(*this).Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  SchedulerOf(*this).Stop(*this, handle);
}

void Component::StopAllRoutines() {
  SchedulerOf(*this).StopAll(*this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
  SchedulerOf(*this).invokes().Add(*this, name, seconds, 0.0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float seconds, float repeatRate,
                                std::function<void()> call) {
  if (!(repeatRate > kMinimumRepeatRate)) {
    LogError("Routine", "InvokeRepeating '" + name + "' on '" + this->name() +
                            "' ignored: the repeat rate must be above 0.00001 s");
    return;
  }
  SchedulerOf(*this).invokes().Add(*this, name, seconds, repeatRate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
  SchedulerOf(*this).invokes().Cancel(*this, name);
}

void Component::CancelInvoke() {
  SchedulerOf(*this).invokes().CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
  return SchedulerOf(*this).invokes().IsInvoking(*this, name);
}

}  // namespace engine
