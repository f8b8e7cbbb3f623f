/*
 * Folds the enabled groups on an object and its ancestors into one alpha and two flags. StateOf
 * climbs the parents itself, while a tree walk can call Apply as it descends. Either way the
 * outermost group must go first, because a group that ignores its parents overwrites the state so
 * far.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void CanvasGroupState::Apply(const CanvasGroup& group) {
  if (group.ignoreParentGroups()) {
    alpha = group.alpha();
    interactable = group.interactable();
    blocksRaycasts = group.blocksRaycasts();
    return;
  }
  alpha *= group.alpha();
  interactable = interactable && group.interactable();
  blocksRaycasts = blocksRaycasts && group.blocksRaycasts();
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroupState CanvasGroup::StateOf(const GameObject& object) {
  // Collected bottom-up, applied top-down, stopping at the first group that ignores its parents.
  constexpr int kMaxGroups = 32;
  // Only enabled groups take a slot; once 32 are found the climb stops and groups further out are
  // left out.
  const CanvasGroup* groups[kMaxGroups];
  int count = 0;
  for (const GameObject* go = &object; go && count < kMaxGroups; go = go->parent()) {
    const CanvasGroup* group = go->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    groups[count++] = group;
    if (group->ignoreParentGroups()) break;
  }
  CanvasGroupState state;
  // Two nested groups of alpha 0.5 give 0.25.
  for (int i = count - 1; i >= 0; --i) state.Apply(*groups[i]);
  return state;
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (blocksRaycasts_ == blocks) return;
  blocksRaycasts_ = blocks;
  // Blocking changes what the pointer can hit, so a real change is reported.
  gameObject().world().NoteSceneChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (ignoreParentGroups_ == ignore) return;
  ignoreParentGroups_ = ignore;
  gameObject().world().NoteSceneChanged();
}

void CanvasGroup::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine
