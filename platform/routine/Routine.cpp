/*
 * Passes control between nested coroutines by returning handles: awaiting a routine suspends the
 * parent and starts the child within the same task, and the child's end resumes the parent. An
 * escaped exception sets faulted before the final suspend, which blocks that resumption.
 */
#include "platform/routine/Routine.h"

#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"

#include <cassert>
#include <exception>
#include <string>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) const noexcept {
  const promise_type& promise = self.promise();
  // A failed nested routine takes its parents with it: they stay suspended until the scheduler,
  // told by Fault, destroys the whole task.
  if (promise.continuation && !promise.faulted) return promise.continuation;
  // Nothing to continue, so control returns to whoever resumed the coroutine.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) const noexcept {
  promise_type& promise = child.promise();
  assert(!promise.scheduler && "a routine can only run once");
  if (promise.scheduler) return parent;
  promise.scheduler = parent.promise().scheduler;
  // Sharing the parent's task lets a fault in the child end the whole task.
  promise.task = parent.promise().task;
  promise.continuation = parent;
  return child;
}

void Routine::promise_type::unhandled_exception() noexcept {
  faulted = true;
  std::string what = "an unknown exception";
  try {
    // Rethrows the exception in flight just to read its message.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (scheduler) {
    scheduler->Fault(task, what);
  } else {
    LogError("Routine", "a routine ended by an exception: " + what);
  }
}

}  // namespace engine
