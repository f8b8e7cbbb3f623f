#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as null once its target is
// destroyed, so routines, tweens, callbacks and static Instance fields can hold one across frames.
// Dereferencing one whose target has died (`->`, `*`) is a bug the checks stop at once, naming
// the type; they are on in debug builds and in the test program, off in the shipped game.

#include "platform/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

// Whether a dead Ref's dereference stops the program. On by default when the engine is built
// with assertions; the test program turns it on for itself.
bool RefChecksEnabled();
void SetRefChecks(bool enabled);

namespace detail {
// Logs which Ref died (`where` names the type) and aborts when the checks are on.
void DeadRefDereferenced(const char* where);
}  // namespace detail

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
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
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
  T* Checked() const {
    T* target = get();
    if (!target && life_) [[unlikely]]
      detail::DeadRefDereferenced(__PRETTY_FUNCTION__);
    return target;
  }
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
