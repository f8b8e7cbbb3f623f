#include "platform/routine/InvokeQueue.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"

#include <algorithm>
#include <cassert>

namespace engine {

void InvokeQueue::Add(Component& owner, std::string name, double delay, double repeatRate,
                      std::function<void()> call) {
  assert(call && "Invoke needs something to call");
  if (!call) return;
  delay = std::max(0.0, delay);  // also turns NaN into 0
  calls_.push_back(Call{.owner = Ref<Component>(&owner),
                        .name = std::move(name),
                        .due = clock_.time() + delay,
                        .repeatRate = std::max(0.0, repeatRate),
                        .madeFrame = clock_.frameCount(),
                        .order = nextOrder_++,
                        .call = std::move(call),
                        .cancelled = false});
}

void InvokeQueue::Cancel(const Component& owner, std::string_view name) {
  for (Call& c : calls_)
    if (c.owner.get() == &owner && c.name == name) c.cancelled = true;
  if (!advancing_) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void InvokeQueue::CancelAll(const Component& owner) {
  for (Call& c : calls_)
    if (c.owner.get() == &owner) c.cancelled = true;
  if (!advancing_) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

bool InvokeQueue::IsInvoking(const Component& owner, std::string_view name) const {
  for (const Call& c : calls_)
    if (!c.cancelled && c.owner.get() == &owner && c.name == name) return true;
  return false;
}

size_t InvokeQueue::pendingCount() const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void InvokeQueue::Advance() {
  if (calls_.empty()) return;
  const double now = clock_.time();
  const int64_t frame = clock_.frameCount();

  due_.clear();
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && c.madeFrame < frame && now >= c.due - Clock::kEpsilon)
      due_.push_back(static_cast<uint32_t>(i));
  }
  std::sort(due_.begin(), due_.end(), [&](uint32_t a, uint32_t b) {
    const Call& x = calls_[a];
    const Call& y = calls_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });

  // Calls may add, cancel and query calls. New ones are only appended, so the indices in `due_`
  // stay good; cancelled ones are swept once the pass is over.
  advancing_ = true;
  for (const uint32_t index : due_) {
    Call& c = calls_[index];
    if (c.cancelled) continue;  // cancelled by an earlier call of this pass
    if (!c.owner) {
      c.cancelled = true;  // its component died without saying so: never call into it
      continue;
    }
    const bool repeating = c.repeatRate > 0.0;
    // Moved out: the vector may grow while the call runs, and a one-shot call is over already.
    std::function<void()> call = std::move(c.call);
    if (repeating) {
      c.due += c.repeatRate;
    } else {
      c.cancelled = true;
    }
    call();
    Call& after = calls_[index];
    if (repeating && !after.cancelled) after.call = std::move(call);
  }
  advancing_ = false;
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
