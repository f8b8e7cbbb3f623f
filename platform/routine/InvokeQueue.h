#pragma once
// InvokeQueue: the timed calls by name (Component::Invoke and friends), on scaled time. A call
// fires in frame step 5 of the first frame at which its delay has passed, never in the frame it
// was made; calls due in the same frame fire in order of due time, then of scheduling. A
// repeating call fires at most once per frame and keeps its own beat (due += repeat rate).
// Calls belong to a component: they keep firing while it is disabled or inactive and go when it
// is destroyed. The RoutineScheduler owns the world's queue.

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;
class Component;

class InvokeQueue {
 public:
  explicit InvokeQueue(const Clock& clock) : clock_(clock) {}

  // `repeatRate` 0 makes a one-shot call; negative or NaN delays count as 0.
  void Add(Component& owner, std::string name, double delay, double repeatRate,
           std::function<void()> call);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // Fires the calls that are due (frame step 5).
  void Advance();

  // Calls still waiting to fire, over all components.
  size_t pendingCount() const;

 private:
  struct Call {
    Ref<Component> owner;
    std::string name;
    double due;
    double repeatRate;
    int64_t madeFrame;
    uint64_t order;
    std::function<void()> call;
    bool cancelled;
  };

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<uint32_t> due_;  // scratch for Advance, kept to avoid allocating every frame
  uint64_t nextOrder_ = 0;
  bool advancing_ = false;
};

}  // namespace engine
