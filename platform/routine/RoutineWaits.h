#pragma once
// The waits a routine can co_await. Each hands the routine to the world's RoutineScheduler, which
// resumes it in a later frame:
//   NextFrame()                  the next frame, after Update (frame step 4)
//   WaitForSeconds(t)            step 4 of the first frame at which t seconds of scaled time passed
//   WaitForSecondsRealtime(t)    the same in real time, which ignores the time scale
//   WaitForEndOfFrame()          after this frame's rendering (the next frame's, when made after
//   it) WaitUntil(f) / WaitWhile(f)  step 4 of the first later frame at which f() is true / false
//   co_await operation           (an AsyncOperationPtr) step 4 of the first frame it is done in
// Every wait takes at least one frame: zero seconds, a true condition or a finished operation
// still resume in the next frame, so a loop around a wait can never spin within one frame.
// Times are measured from the moment of the co_await, with Clock::kEpsilon of tolerance.

#include "platform/routine/Routine.h"

#include <functional>
#include <memory>

namespace engine {

// As in platform/core/Scene.h, which cannot be included on its own (it needs GameObject).
class AsyncOperation;
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class NextFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame) const;
  void await_resume() const noexcept {}
};

// Scaled time: it does not pass while the time scale is 0. Negative lengths count as 0.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

// Real time since start-up: passes under any time scale.
class WaitForSecondsRealtime {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

class WaitForEndOfFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame) const;
  void await_resume() const noexcept {}
};

// The condition is first checked in the next frame's step 4, then once in each frame after.
class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame);
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

class WaitWhile {
 public:
  explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame);
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

// `co_await world.LoadSceneAsync(...)`: resumes once the load or unload is done (failed included;
// check operation->failed()). A null operation resumes next frame.
class AsyncOperationAwaiter {
 public:
  explicit AsyncOperationAwaiter(AsyncOperationPtr operation) : operation_(std::move(operation)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame);
  void await_resume() const noexcept {}

 private:
  AsyncOperationPtr operation_;
};

// Found by argument-dependent lookup: AsyncOperationPtr's element type lives in this namespace.
inline AsyncOperationAwaiter operator co_await(AsyncOperationPtr operation) {
  return AsyncOperationAwaiter(std::move(operation));
}

}  // namespace engine
