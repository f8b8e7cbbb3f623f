#pragma once
// RoutineScheduler: runs the world's stepped routines and owns its timed calls by name. The
// World calls it at fixed points of the frame (see World.h): ResumeFrame in step 4, AdvanceInvokes
// in step 5, ResumeEndOfFrame in step 6, and StopAll / CancelInvokes when a component's object
// is deactivated or destroyed.
//
// Each started routine is a task in a slot table (slots are reused; a generation count tells a
// reused slot from the routine a handle or a queue entry once named). Suspended tasks wait in two
// flat queues, one checked in step 4 and one in step 6, so a steady frame only walks vectors and
// allocates nothing. A task's coroutine frames are destroyed only when no code of it is on the
// stack: a routine stopping itself ends when it next suspends.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/routine/InvokeQueue.h"
#include "platform/routine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class World;

namespace detail {
enum class RoutineWait : uint8_t {
  kNone,
  kNextFrame,
  kScaledSeconds,
  kRealSeconds,
  kEndOfFrame,
  kCondition,
  kOperation,
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  // Destroys the frames of routines still running (normally none: the world stops them all).
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Frame steps, called by the World.
  void ResumeFrame();
  void AdvanceInvokes() { invokes_.Advance(); }
  void ResumeEndOfFrame();
  // The component's object was deactivated or destroyed: its routines stop.
  void StopAll(Component& owner);
  // The component is destroyed: its timed calls go.
  void CancelInvokes(Component& owner) { invokes_.CancelAll(owner); }

  // Runs the routine at once up to its first wait. On an inactive object it logs a warning and
  // returns a handle that is not running, without running any of the body.
  RoutineHandle Start(Component& owner, Routine routine);
  // Stops the routine if it still runs and belongs to `owner` (a warning when it belongs to
  // another component).
  void Stop(Component& owner, const RoutineHandle& handle);
  bool IsRunning(uint32_t slot, uint32_t generation) const;
  // Routines started and not yet ended, over all components.
  size_t runningCount() const { return running_; }

  InvokeQueue& invokes() { return invokes_; }

  // Used by the waits in RoutineWaits.h when a routine suspends on them: `frame` is the innermost
  // frame of the task, to be resumed when the wait is over.
  void Suspend(uint32_t task, std::coroutine_handle<> frame, detail::RoutineWait wait,
               double seconds = 0.0);
  // Resumes when condition() == resumeWhen.
  void SuspendOnCondition(uint32_t task, std::coroutine_handle<> frame,
                          std::function<bool()> condition, bool resumeWhen);
  void SuspendOnOperation(uint32_t task, std::coroutine_handle<> frame,
                          AsyncOperationPtr operation);
  // An exception escaped a routine body of the task: one error line, then the task ends.
  void Fault(uint32_t task, std::string_view what);

 private:
  struct Task {
    Routine::Handle root;             // owned; nested frames are owned by the frames awaiting them
    std::coroutine_handle<> current;  // innermost suspended frame, resumed when the wait is over
    Ref<Component> owner;
    std::function<bool()> condition;
    AsyncOperationPtr operation;
    double since = 0.0;  // clock reading when the wait began (scaled or real, by kind)
    double seconds = 0.0;
    int64_t madeFrame = 0;  // frame count when the wait began: it never ends in that frame
    uint32_t generation = 1;
    int depth = 0;  // > 0 while code of this task (or its condition) runs
    detail::RoutineWait wait = detail::RoutineWait::kNone;
    bool resumeWhen = true;
    bool stopRequested = false;
    bool inUse = false;
  };
  struct Waiting {
    uint32_t slot;
    uint32_t generation;
  };
  enum class Verdict { kKeep, kResume, kDrop };

  uint32_t Allocate();
  Task* Lookup(const Waiting& entry);
  Verdict Check(uint32_t slot, int64_t frame);
  void Resume(uint32_t slot);
  void StopSlot(uint32_t slot);
  void Finish(uint32_t slot);
  void Enqueue(uint32_t slot, bool endOfFrame);

  World& world_;
  std::shared_ptr<detail::Life> life_;
  // Tasks never move (handles to them stay good while the table grows mid-frame).
  std::vector<std::unique_ptr<Task>> tasks_;
  // The owner of each slot, null when free: StopAll scans this flat list.
  std::vector<const Component*> owners_;
  std::vector<uint32_t> free_;
  std::vector<Waiting> frameWaits_;
  std::vector<Waiting> endOfFrameWaits_;
  size_t running_ = 0;
  InvokeQueue invokes_;
};

}  // namespace engine
