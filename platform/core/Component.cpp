/*
 * Forwards a component's identity queries to its GameObject, so they need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace engine {

uint32_t detail::NextClassId() {
  // fetch_add returns the old value, so ids start at 1 and 0 stays free for "not known".
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the world is told, so code it runs sees the new state.
  enabled_ = enabled;
  gameObject_->world().SetComponentEnabled(*this, enabled);
}

}  // namespace engine
