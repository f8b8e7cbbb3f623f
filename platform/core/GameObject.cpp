/*
 * Builds and rearranges the tree of scene objects and keeps each object's cached active flag in
 * step with its ancestors. An object is held by exactly one list, its parent's children or its
 * scene's roots, and moves between lists by handing over the unique_ptr. Creating, reordering,
 * reparenting and toggling objects each tell the world that the scene changed. Toggling and
 * reparenting refresh the flag over the subtree first, and only then report a change to the world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  World& world = World::Current();
  std::unique_ptr<GameObject> object(new GameObject(world, std::move(name)));
  GameObject* raw = object.get();
  world.NoteSceneChanged();
  if (parent) {
    raw->scene_ = parent->scene_;
    raw->parent_ = parent;
    raw->layer_ = 0;
    parent->children_.push_back(std::move(object));
    // The flag starts out true, so a child made under an inactive parent must take over the
    // parent's state here.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    Scene& scene = world.activeScene();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
  }
  return raw;
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  World::Current().ForEachRoot([&](GameObject& root) {
    // ForEachRoot is not told to stop, so once a match exists the remaining roots are skipped
    // here.
    if (found) return;
    root.ForEachInHierarchy(
        [&](GameObject& go) {
          if (!found && go.name_ == name) found = &go;
        },
        /*includeInactive=*/false);
  });
  return found;
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < LayerTable::kCount && "layer out of range");
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  world_->NoteSceneChanged();
  RefreshActiveInHierarchy();
  // Compares the effective state, not activeSelf_: toggling an object under an inactive parent
  // changes its own flag but calls neither hook.
  if (wasActive && !activeInHierarchy_) world_->OnDeactivated(*this);
  if (!wasActive && activeInHierarchy_) world_->OnActivated(*this);
}

void GameObject::RefreshActiveInHierarchy() {
  // Reads the parent's cached flag, so the parent must be up to date first; that is why the
  // recursion runs from the top down.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

int GameObject::siblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  assert(from >= 0);
  const int last = static_cast<int>(siblings.size()) - 1;
  // With four siblings, index 9 becomes 3 and index -2 becomes 0.
  const int to = index < 0 ? 0 : (index > last ? last : index);
  if (to == from) return;
  world_->NoteSceneChanged();
  // For A B C D, moving D to 1 rotates [1, 4) and gives A D B C; moving A to 2 rotates [0, 3) and
  // gives B C A D.
  const auto at = [&](int i) { return siblings.begin() + i; };
  // A rotation of the range between the two places: the other siblings keep their order.
  if (to < from)
    std::rotate(at(to), at(from), at(from + 1));
  else
    std::rotate(at(from), at(from + 1), at(to + 1));
}

// Takes the first child that matches at each level and never backtracks to a later one of the same
// name. An empty path returns this object itself, and a missing part ends the walk with null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* node = this;
  while (node && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this object there would close a cycle. The return keeps
  // the tree intact when asserts are compiled out.
  for (GameObject* p = newParent; p; p = p->parent_) {
    assert(p != this && "cannot parent an object under its own descendant");
    if (p == this) return;
  }
  // The world pose has to be read while the old parent is still in place.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  assert(it != from.end());
  // Take ownership before erasing the slot, or the erase would destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  parent_ = newParent;
  world_->NoteSceneChanged();
  transform_.OnParentChanged();
  Scene* newScene = newParent ? newParent->scene_ : scene_;
  // The whole subtree follows into the new parent's scene; with no new parent the scene stays the
  // same.
  ForEachInHierarchy([&](GameObject& go) { go.scene_ = newScene; });
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    newScene->roots_.push_back(std::move(self));
  }

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
    transform_.SetLocalScale(worldScale / parentScale);
  }

  // The cached flag still holds the state under the old parent until the refresh below.
  const bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (wasActive && !activeInHierarchy_) world_->OnDeactivated(*this);
  if (!wasActive && activeInHierarchy_) world_->OnActivated(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t callbackMask,
                                       uint32_t typeId) {
  Component* raw = component.get();
  // The owner, mask and type id are filled in before the world hears of the component.
  raw->gameObject_ = this;
  raw->callbackMask_ = callbackMask;
  raw->typeId_ = typeId;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(*raw);
  return raw;
}

}  // namespace engine
