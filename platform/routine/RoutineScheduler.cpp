/*
 * Carries coroutines from their first resume to their destruction. Start puts the root frame in a
 * slot and calls Resume, which runs code until it suspends or ends; a wait calls back into
 * Suspend, which records the innermost frame and queues the slot with its generation. The two
 * frame passes walk these queues, skip entries whose generation no longer matches and call Resume
 * again. Finish destroys a started task's frames and bumps the generation, which makes old handles
 * and entries stale. While depth is above zero a stop only sets stopRequested, and the task is
 * finished once its code has returned.
 */
#include "platform/routine/RoutineScheduler.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cassert>
#include <string>

namespace engine {

using detail::RoutineWait;

RoutineScheduler::RoutineScheduler(World& world)
    : world_(world), life_(std::make_shared<detail::Life>()), invokes_(world.clock()) {}

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t slot = 0; slot < tasks_.size(); ++slot)
    if (tasks_[slot]->inUse) Finish(slot);
  // Cleared only after the loop, so handles used by destructors of routine locals can still query
  // this scheduler; from here on they stop at the flag and leave the raw pointer alone.
  life_->alive = false;
}

// ---- Starting and stopping ---------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle root = routine.Release();
  assert(root && "StartRoutine needs a routine (this one was moved from)");
  // Repeats the assert's test because asserts vanish in builds with NDEBUG.
  if (!root) return {};
  assert(!root.promise().scheduler && "a routine can only run once");
  if (root.promise().scheduler) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    LogWarning("Routine",
               "cannot start a routine on '" + owner.name() + "': the object is inactive");
    // No task has taken over the released frame, so it must be destroyed here.
    root.destroy();
    return {};
  }

  const uint32_t slot = Allocate();
  Task& task = *tasks_[slot];
  task.root = root;
  task.current = root;
  task.owner = Ref<Component>(&owner);
  owners_[slot] = &owner;
  // The waits find their scheduler and slot through the promise, so both must be set before the
  // first Resume.
  root.promise().scheduler = this;
  root.promise().task = slot;
  // Made before Resume because the routine may end during that call. If it started with generation
  // 1, Finish has raised the slot to 2 by then and the returned handle reads as not running.
  RoutineHandle handle(life_, this, slot, task.generation);
  Resume(slot);
  return handle;
}

// Reuses the most recently freed slot, whose generation Finish has already raised, or adds one at
// the end. tasks_ and owners_ grow together because one index serves both.
uint32_t RoutineScheduler::Allocate() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(tasks_.size());
    tasks_.push_back(std::make_unique<Task>());
    owners_.push_back(nullptr);
  }
  tasks_[slot]->inUse = true;
  ++running_;
  return slot;
}

void RoutineScheduler::Stop(Component& owner, const RoutineHandle& handle) {
  // The scheduler is compared first, since a slot number from another scheduler would name an
  // unrelated task here. A routine that has already ended is ignored without a warning.
  if (handle.scheduler_ != this || !IsRunning(handle.slot_, handle.generation_)) return;
  if (owners_[handle.slot_] != &owner) {
    LogWarning("Routine", "StopRoutine on '" + owner.name() +
                              "' ignored: the routine was started by another component");
    return;
  }
  StopSlot(handle.slot_);
}

void RoutineScheduler::StopAll(Component& owner) {
  if (running_ == 0) return;
  // By index: destructors of the stopped routines' locals may start others.
  for (uint32_t slot = 0; slot < owners_.size(); ++slot)
    if (owners_[slot] == &owner) StopSlot(slot);
}

// The generation tells successive users of a slot apart: a handle to slot 3, generation 1, fails
// once Finish has made it 2, even if a new routine runs there. Generations start at 1, so the 0 of
// a default handle does not match a fresh slot.
bool RoutineScheduler::IsRunning(uint32_t slot, uint32_t generation) const {
  if (slot >= tasks_.size()) return false;
  const Task& task = *tasks_[slot];
  return task.inUse && task.generation == generation && !task.stopRequested;
}

void RoutineScheduler::StopSlot(uint32_t slot) {
  Task& task = *tasks_[slot];
  if (task.depth > 0) {
    // Its code is on the stack: the frames go when control comes back to the scheduler.
    task.stopRequested = true;
  } else {
    Finish(slot);
  }
}

void RoutineScheduler::Finish(uint32_t slot) {
  Task& task = *tasks_[slot];
  // An empty root means that Finish is already at work on this slot further up the stack, so a
  // nested call must not destroy the frame or free the slot again.
  if (!task.inUse || !task.root) return;
  // Stale first, so handles read as stopped and queue entries drop even while the frames'
  // destructors run (they may stop or start routines themselves).
  ++task.generation;
  owners_[slot] = nullptr;
  const Routine::Handle root = std::exchange(task.root, {});
  task.current = {};
  task.condition = nullptr;
  task.operation.reset();
  task.owner.reset();
  task.wait = RoutineWait::kNone;
  task.stopRequested = false;
  root.destroy();
  // The slot is released only after destroy() returns; a routine started by a destructor in those
  // frames therefore gets another slot and cannot be overwritten by this cleanup.
  task.inUse = false;
  free_.push_back(slot);
  --running_;
}

// Only marks the task, because its frames are still in use at this point; Resume sees the flag
// when control returns and calls Finish.
void RoutineScheduler::Fault(uint32_t task, std::string_view what) {
  Task& t = *tasks_[task];
  const std::string where = t.owner ? "on '" + t.owner->name() + "' " : std::string();
  LogError("Routine", "a routine " + where + "ended by an exception: " + std::string(what));
  t.stopRequested = true;
}

// ---- Suspending and resuming -------------------------------------------------------------

void RoutineScheduler::Suspend(uint32_t slot, std::coroutine_handle<> frame, RoutineWait wait,
                               double seconds) {
  Task& task = *tasks_[slot];
  const Clock& clock = world_.clock();
  task.current = frame;
  task.wait = wait;
  task.madeFrame = clock.frameCount();
  // Check subtracts this from a later reading of the same clock, so the choice of clock here and
  // there must agree for each kind of wait.
  task.since = wait == RoutineWait::kRealSeconds ? clock.realtimeSinceStartup() : clock.time();
  // Written as a positive test so that NaN becomes 0 as well as negative lengths.
  task.seconds = seconds > 0.0 ? seconds : 0.0;
  Enqueue(slot, wait == RoutineWait::kEndOfFrame);
}

// Keeps the callable in the task, where Check can call it once a frame until the result equals
// resumeWhen; Resume then discards it.
void RoutineScheduler::SuspendOnCondition(uint32_t slot, std::coroutine_handle<> frame,
                                          std::function<bool()> condition, bool resumeWhen) {
  assert(condition && "WaitUntil / WaitWhile need a condition");
  Task& task = *tasks_[slot];
  task.condition = std::move(condition);
  task.resumeWhen = resumeWhen;
  Suspend(slot, frame, RoutineWait::kCondition);
}

void RoutineScheduler::SuspendOnOperation(uint32_t slot, std::coroutine_handle<> frame,
                                          AsyncOperationPtr operation) {
  tasks_[slot]->operation = std::move(operation);
  Suspend(slot, frame, RoutineWait::kOperation);
}

void RoutineScheduler::Enqueue(uint32_t slot, bool endOfFrame) {
  Task& task = *tasks_[slot];
  // A stopped task ends as soon as its code returns to Resume; queueing it would be wasted.
  if (task.stopRequested) return;
  (endOfFrame ? endOfFrameWaits_ : frameWaits_).push_back({slot, task.generation});
}

void RoutineScheduler::Resume(uint32_t slot) {
  Task& task = *tasks_[slot];
  // The old wait is cleared before the frame runs, because the code may reach its next co_await
  // inside resume() and store a new frame, condition or operation that clearing afterwards would
  // erase.
  const std::coroutine_handle<> frame = std::exchange(task.current, {});
  task.wait = RoutineWait::kNone;
  task.condition = nullptr;
  task.operation.reset();
  ++task.depth;
  frame.resume();
  --task.depth;
  // Tests the root, not the frame just resumed: a nested frame may have ended while the outer one
  // goes on. A stopped task ends here even if it has just suspended again.
  if (task.depth == 0 && (task.stopRequested || task.root.done())) Finish(slot);
}

RoutineScheduler::Task* RoutineScheduler::Lookup(const Waiting& entry) {
  Task& task = *tasks_[entry.slot];
  return task.inUse && task.generation == entry.generation ? &task : nullptr;
}

RoutineScheduler::Verdict RoutineScheduler::Check(uint32_t slot, int64_t frame) {
  Task& task = *tasks_[slot];
  if (!task.owner) {
    Finish(slot);  // its component died without stopping it: never resume into it
    return Verdict::kDrop;
  }
  // Makes a wait last at least one frame: one made in frame 10 is kept if checked in frame 10 and
  // first judged in frame 11, even for zero seconds.
  if (task.madeFrame >= frame) return Verdict::kKeep;
  const Clock& clock = world_.clock();
  switch (task.wait) {
    case RoutineWait::kScaledSeconds:
      // With since 2.0 and seconds 0.5, this resumes in the first checked frame whose time reaches
      // 2.5, less the tolerance.
      return clock.time() - task.since >= task.seconds - Clock::kEpsilon ? Verdict::kResume
                                                                         : Verdict::kKeep;
    case RoutineWait::kRealSeconds:
      return clock.realtimeSinceStartup() - task.since >= task.seconds - Clock::kEpsilon
                 ? Verdict::kResume
                 : Verdict::kKeep;
    case RoutineWait::kCondition: {
      if (!task.condition) return Verdict::kResume;
      // The condition is user code: it may stop this very routine, which must wait until it
      // has returned.
      ++task.depth;
      const bool value = task.condition();
      --task.depth;
      // A stop made inside the condition could only set the flag while depth was raised, so the
      // task is finished here and the result of the condition is ignored.
      if (task.stopRequested) {
        Finish(slot);
        return Verdict::kDrop;
      }
      return value == task.resumeWhen ? Verdict::kResume : Verdict::kKeep;
    }
    case RoutineWait::kOperation:
      return !task.operation || task.operation->isDone() ? Verdict::kResume : Verdict::kKeep;
    // Having passed the frame comparison above is all that a next-frame wait needs.
    case RoutineWait::kNextFrame:
    case RoutineWait::kEndOfFrame:
    case RoutineWait::kNone:
      return Verdict::kResume;
  }
  return Verdict::kResume;
}

void RoutineScheduler::ResumeFrame() {
  const int64_t frame = world_.clock().frameCount();
  // Waits made during this pass are appended behind `count` and wait for a later frame; kept
  // entries are packed to the front in place.
  const size_t count = frameWaits_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    // Copied, since a resumed routine can append to frameWaits_ and move its storage.
    const Waiting entry = frameWaits_[i];
    if (!Lookup(entry)) continue;
    switch (Check(entry.slot, frame)) {
      case Verdict::kKeep:
        frameWaits_[kept++] = entry;
        break;
      case Verdict::kResume:
        Resume(entry.slot);
        break;
      case Verdict::kDrop:
        break;
    }
  }
  // Removes only the gap between kept and new entries. With count 4 and two entries kept,
  // positions 2 and 3 go and anything appended from position 4 slides down behind the kept ones.
  frameWaits_.erase(frameWaits_.begin() + static_cast<std::ptrdiff_t>(kept),
                    frameWaits_.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Everything queued before this pass resumes now; waits made by the resumed routines (or later
  // in this frame) are for the next frame's end.
  const size_t count = endOfFrameWaits_.size();
  for (size_t i = 0; i < count; ++i) {
    const Waiting entry = endOfFrameWaits_[i];
    if (!Lookup(entry)) continue;
    // This pass does not go through Check, so it needs its own test for a component that has died.
    if (!tasks_[entry.slot]->owner) {
      Finish(entry.slot);
      continue;
    }
    Resume(entry.slot);
  }
  endOfFrameWaits_.erase(endOfFrameWaits_.begin(),
                         endOfFrameWaits_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace engine
