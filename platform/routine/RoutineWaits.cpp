/*
 * Turns a co_await into a queued wait. The promise of the awaiting frame supplies the scheduler
 * and the task slot, and await_suspend passes them on with the frame itself, so a nested routine
 * continues where it stopped and not at its root.
 */
#include "platform/routine/RoutineWaits.h"

#include "platform/routine/RoutineScheduler.h"

#include <cassert>

namespace engine {

using detail::RoutineWait;

namespace {
// The promise must already hold the scheduler, which RoutineScheduler::Start sets before it runs
// the body.
RoutineScheduler& SchedulerOf(Routine::Handle frame) {
  assert(frame.promise().scheduler && "a wait was awaited outside a started routine");
  return *frame.promise().scheduler;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle frame) const {
  SchedulerOf(frame).Suspend(frame.promise().task, frame, RoutineWait::kNextFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle frame) const {
  SchedulerOf(frame).Suspend(frame.promise().task, frame, RoutineWait::kScaledSeconds, seconds_);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle frame) const {
  SchedulerOf(frame).Suspend(frame.promise().task, frame, RoutineWait::kRealSeconds, seconds_);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle frame) const {
  SchedulerOf(frame).Suspend(frame.promise().task, frame, RoutineWait::kEndOfFrame);
}

// The condition is moved into the task, so this wait object is left without it and can serve only
// one co_await.
void WaitUntil::await_suspend(Routine::Handle frame) {
  SchedulerOf(frame).SuspendOnCondition(frame.promise().task, frame, std::move(condition_), true);
}

void WaitWhile::await_suspend(Routine::Handle frame) {
  SchedulerOf(frame).SuspendOnCondition(frame.promise().task, frame, std::move(condition_), false);
}

void AsyncOperationAwaiter::await_suspend(Routine::Handle frame) {
  SchedulerOf(frame).SuspendOnOperation(frame.promise().task, frame, std::move(operation_));
}

}  // namespace engine
