#pragma once
// GameObject: a named node of a scene with a transform, ordered children and components.
// The scene owns its root objects; an object owns its components and children. Hold a Ref (or
// use an object only within the frame) rather than keeping raw pointers across frames.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
 public:
  // A new active object, a root of the active scene or the last child of `parent`.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The first active object with this name in the loaded scenes (persistent scene last).
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating disables the whole subtree (OnDisable, routines stopped); activating runs
  // Awake for components that never woke and OnEnable for enabled ones.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int siblingIndex() const;
  // Moves this object to `index` among its siblings (clamped to the ends; 0 is first). Siblings
  // update and draw in this order, so for UI the first is drawn lowest.
  void SetSiblingIndex(int index);
  // The child with this name, searching one level; a '/' separated path walks down.
  GameObject* FindChild(std::string_view path) const;
  // Moves under `newParent` (null: a root of this object's scene). Keeps the world pose unless
  // told otherwise.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then children depth first; objects inactive in the hierarchy are skipped
  // unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first, parent-first walk of this object and its descendants.
  template <class F>
  void ForEachInHierarchy(F&& visit, bool includeInactive = true);

 private:
  friend class World;
  friend class Scene;
  GameObject(World& world, std::string name);
  Component* AttachComponent(std::unique_ptr<Component> component, uint8_t callbackMask,
                             uint32_t typeId);
  void RefreshActiveInHierarchy();

  World* world_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component), detail::CallbackMaskOf<T>(), detail::ClassId<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* typed = ComponentCast<T>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* typed = ComponentCast<T>(c.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  const_cast<GameObject*>(this)->ForEachInHierarchy(
      [&](GameObject& go) {
        for (const auto& c : go.components_) {
          if (auto* typed = ComponentCast<T>(c.get())) found.push_back(typed);
        }
      },
      includeInactive);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& visit, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  visit(*this);
  // Index loop: a visitor may add children, which are then visited too.
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->ForEachInHierarchy(visit, includeInactive);
}

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
