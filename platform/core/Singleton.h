#pragma once
// Singleton<T>: base of one-of-a-kind components (the game controller, the service behaviour,
// the offer controllers, ...); it lives in the engine so the game and its services share it.
// `Instance()` returns the component placed in a scene when there is one; otherwise it creates it
// on a shared object named "Singleton" that survives scene changes. A component found in a scene
// stays in its scene and goes with it.
//
// The lock is recursive, like the monitor lock this pattern comes from: a T whose Awake (run
// inside AddComponent) reads T::Instance() again gets the component being created instead of a
// deadlock.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <mutex>

namespace engine {

template <class T>
class Singleton : public Component {
 public:
  // The live instance, found or created on first use and again after it was destroyed.
  static T* Instance();

 private:
  inline static Ref<T> _instance;
  inline static std::recursive_mutex _lock;
};

template <class T>
T* Singleton<T>::Instance() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (!_instance) {
    _instance = FindObjectOfType<T>();
    if (!_instance) {
      GameObject* holder = GameObject::Find("Singleton");
      if (holder == nullptr) holder = GameObject::Create("Singleton");
      _instance = holder->AddComponent<T>();
      World::Current().DontDestroyOnLoad(*holder);
    }
  }
  return _instance.get();
}

}  // namespace engine
