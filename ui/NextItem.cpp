/*
 * Keeps a list of pooled markers at the length asked for: Show trims or tops it up, Reset empties
 * it.
 */
#include "ui/NextItem.h"

#include "platform/input/ObjectPool.h"

#include <algorithm>
#include <cassert>

namespace Qivo {

void NextItem::Awake() {
  instance_ = this;
}

void NextItem::Show(int number) {
  assert(number >= 0 && "a row cannot show a negative number of markers");
  // Where asserts are compiled out, a negative number counts as 0 here; cast directly to size_t,
  // -1 would become a huge count and the filling loop below would spawn without end.
  const size_t wanted = static_cast<size_t>(std::max(number, 0));
  gameObject().SetActive(wanted != 0);
  // A marker destroyed by something else no longer counts as shown.
  std::erase_if(items_, [](const engine::Ref<engine::GameObject>& item) { return !item; });
  while (items_.size() > wanted) {
    engine::ObjectPool::Despawn(items_.front().get());
    items_.erase(items_.begin());
  }
  while (items_.size() < wanted) {
    items_.emplace_back(engine::ObjectPool::Spawn(
        itemTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject()));
  }
}

void NextItem::Reset() {
  for (const engine::Ref<engine::GameObject>& item : items_)
    if (item && item->activeSelf()) engine::ObjectPool::Despawn(item.get());
  items_.clear();
}

}  // namespace Qivo
