#pragma once
// Component type checks without RTTI walks: every component class gets a small id the first time
// it is added to an object, and each class asked about (GetComponent<T>, ComponentCast<T>) keeps a
// table of answers, one per concrete class id, filled by one dynamic_cast the first time a
// concrete class is asked about. Later checks are an id compare or a table read, so the per-frame
// lookups of the UI and the game never reach the type-name compares of a failed dynamic_cast.
// The tables are atomics, so worlds on several threads can share them.

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace detail {

// A small number per class, from 1, handed out on first use (components and frame systems use
// them); 0 means "not known" (a component never attached through AddComponent).
uint32_t NextClassId();

template <class T>
uint32_t ClassId() {
  static const uint32_t id = NextClassId();
  return id;
}

enum class KindAnswer : uint8_t { kUnknown = 0, kYes = 1, kNo = 2 };

// Whether objects of each concrete class are a T. Classes past the capacity fall back to a
// dynamic_cast on every check.
template <class T>
struct KindTable {
  static constexpr uint32_t kCapacity = 512;
  inline static std::atomic<KindAnswer> answers[kCapacity] = {};
};

}  // namespace detail

// `component` as a T (a class derived from Component or a mixin beside it), or null; the same
// answer as dynamic_cast<T*>.
template <class T, class C>
T* ComponentCast(C* component) {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>,
                "ComponentCast needs a Component");
  using Plain = std::remove_const_t<T>;
  using Base = std::conditional_t<std::is_const_v<C>, const Component, Component>;
  if (component == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Plain, Component>) {
    return component;
  } else {
    constexpr bool derived = std::is_base_of_v<Component, Plain>;
    const uint32_t id = component->typeId();
    if constexpr (derived) {
      if (id == detail::ClassId<Plain>()) return static_cast<T*>(static_cast<Base*>(component));
    }
    if (id == 0 || id >= detail::KindTable<Plain>::kCapacity) return dynamic_cast<T*>(component);
    std::atomic<detail::KindAnswer>& slot = detail::KindTable<Plain>::answers[id];
    switch (slot.load(std::memory_order_relaxed)) {
      case detail::KindAnswer::kNo:
        return nullptr;
      case detail::KindAnswer::kYes:
        if constexpr (derived)
          return static_cast<T*>(static_cast<Base*>(component));
        else
          return dynamic_cast<T*>(component);  // a cross-cast to a mixin needs the real offset
      case detail::KindAnswer::kUnknown:
        break;
    }
    T* typed = dynamic_cast<T*>(component);
    slot.store(typed ? detail::KindAnswer::kYes : detail::KindAnswer::kNo,
               std::memory_order_relaxed);
    return typed;
  }
}

}  // namespace engine
