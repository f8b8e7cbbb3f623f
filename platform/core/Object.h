#pragma once
// Base of everything that lives in a scene (objects and components): identity and the
// liveness block that Ref<T> handles watch, so a handle never outlives its target silently.

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; `alive` drops to false when the object dies.
struct Life {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique per process run, never reused; stable for traces and sorting.
  uint64_t instanceId() const { return instanceId_; }

  // True once Destroy was requested; the object still exists until the end of the frame.
  bool isDestroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  friend class World;
  friend class GameObject;
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<detail::Life> life_;
  uint64_t instanceId_;
};

}  // namespace engine
