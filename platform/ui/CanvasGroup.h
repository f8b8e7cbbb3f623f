#pragma once
// CanvasGroup: fades and locks a whole UI subtree at once. Its alpha multiplies the colours of
// every graphic below it; interactable false makes every selectable below it inert (they still
// catch the pointer); blocksRaycasts false lets the pointer through everything below it to what
// lies underneath. Nested groups multiply their alphas and AND their flags, unless a group
// ignores the ones above it. A disabled group component counts as absent.

#include "platform/core/Component.h"

namespace engine {

class GameObject;

// What the groups above (and on) an object add up to.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // This state under `group` (which may ignore the groups above it).
  void Apply(const class CanvasGroup& group);
};

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore);

  // The combined state of the enabled groups on `object` and above it.
  static CanvasGroupState StateOf(const GameObject& object);

  void Awake() override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
