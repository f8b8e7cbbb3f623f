#pragma once
// LiveList<T>: the render components of one kind that are live right now (enabled, on an active
// object), in the order they went live. Each component joins in OnEnable and leaves in
// OnDisable, which the world also calls on destroy, so the list never holds a dead pointer and
// the render pass never walks the whole scene tree.

#include "platform/core/World.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  static void Add(T* item) {
    auto& list = Items();
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  static void Remove(T* item) {
    auto& list = Items();
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  // All live items of every world; filter with InWorld when several worlds exist.
  static const std::vector<T*>& All() { return Items(); }
  static bool InWorld(const T* item, const World& world) {
    return &item->gameObject().world() == &world;
  }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
