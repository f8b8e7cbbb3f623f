#pragma once
// Component: behaviour attached to a GameObject. The engine calls the lifecycle hooks in this
// order: Awake (when first active), OnEnable, Start (before the first FixedUpdate or Update),
// FixedUpdate / Update / LateUpdate each frame, OnDisable (disabled, deactivated or destroyed)
// and OnDestroy last. Override the hooks as public members: the engine only schedules the
// per-frame hooks a type actually overrides, so idle components cost nothing per frame.

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // A disabled component gets no per-frame hooks; its object and routines keep running.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: OnEnable has run and OnDisable has not.
  bool isActiveAndEnabled() const { return live_; }
  // The id of this component's concrete class (ComponentType.h); 0 before it is attached.
  uint32_t typeId() const { return typeId_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Contact hooks, delivered by the physics module after each fixed step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Stepped routines run on this component and stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Timed calls by name on scaled time; a later Invoke with the same name adds another call.
  void Invoke(const std::string& name, float seconds, std::function<void()> call);
  // Repeats every `repeatRate` seconds after the first call, until cancelled.
  void InvokeRepeating(const std::string& name, float seconds, float repeatRate,
                       std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool pendingStart_ = false;
  bool queued_ = false;  // waiting for its batch to close
  uint8_t callbackMask_ = 0;
  uint32_t typeId_ = 0;
  // Index of this component in the world's per-phase lists, or -1 when not listed.
  int32_t slots_[3] = {-1, -1, -1};
};

namespace detail {
enum CallbackBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

// Which per-frame hooks `T` (or a base between it and Component) overrides.
template <class T>
constexpr uint8_t CallbackMaskOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kLateUpdate;
  return mask;
}
}  // namespace detail

}  // namespace engine

// GameObject.h defines the component lookups above, which need the complete GameObject.
#include "platform/core/GameObject.h"
