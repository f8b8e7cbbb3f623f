#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as null once its target is
// destroyed, so routines, tweens, callbacks and static Instance fields can hold one across frames.

#include "platform/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->life();
  }
  // Keeps the liveness block, so a converted handle to a dead target still reads as expired.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  // The target, or null when empty or destroyed.
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // True when this handle was set to something that has since died.
  bool expired() const { return life_ && !life_->alive; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class>
  friend class Ref;
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
