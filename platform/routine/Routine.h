#pragma once
// Routine: the coroutine type of stepped routines. A component method written as
//   engine::Routine Blink() { for (;;) { Toggle(); co_await engine::WaitForSeconds(0.5f); } }
// is started with StartRoutine(Blink()): the body runs at once up to its first co_await, then the
// world's RoutineScheduler resumes it once that wait is over (the waits are in RoutineWaits.h).
// `co_await Other()` runs another routine as part of this one, to its end, then continues.
//
// Write routines as member or free functions, not capturing lambdas: a lambda's captures live in
// the lambda object, which is gone long before the routine resumes. Parameters are fine; they are
// copied into the routine's frame.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // At the end of a nested routine, control passes straight back to the routine awaiting it.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    // Set when the routine starts (or is awaited by a running one): whose task it belongs to.
    RoutineScheduler* scheduler = nullptr;
    uint32_t task = 0;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, when nested
    bool faulted = false;                  // an exception escaped the body

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    // Lazy: nothing runs until StartRoutine or an awaiting routine resumes it.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Logs the exception and ends the whole started routine, nested ones included.
    void unhandled_exception() noexcept;
  };

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // Destroys a frame that was never started, or a nested one once its awaiter is done with it.
  ~Routine();

  // False for a moved-from or default-constructed routine.
  bool valid() const { return static_cast<bool>(handle_); }

  // The routine object stays the owner of the nested frame while the awaiting routine waits.
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle Release() { return std::exchange(handle_, {}); }

  Handle handle_;
};

}  // namespace engine

// Everything a routine body needs comes with this header.
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/RoutineWaits.h"
