/*
 * Shows and hides a panel through its canvas group, either at once or with a fade of ANIM_TIME.
 * The group's alpha and its object's active flag change together: the object is activated before a
 * fade in and deactivated only after a fade out. There is no busy flag, so each call with a group
 * set is traced and starts its work.
 */
#include "ui/PopupContainer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

#include <cassert>
#include <utility>

namespace Qivo {

namespace {
void TracePopup(const engine::GameObject& object, const char* action) {
  if (!engine::trace::IsOpen()) return;
  engine::trace::Emit("popup", {{"path", engine::UiPath(object)}, {"action", action}});
}
}  // namespace

// Where asserts are compiled out, a missing group makes the caller return early, and a finish
// callback passed to Show or Hide is then not called.
bool PopupContainer::HasGroup() const {
  assert(cvGroup && "PopupContainer needs its cvGroup set by the scene");
  return static_cast<bool>(cvGroup);
}

void PopupContainer::ShowImmediately() {
  if (!HasGroup()) return;
  TracePopup(gameObject(), "show");
  cvGroup->SetAlpha(1.0f);
  cvGroup->gameObject().SetActive(true);
}

void PopupContainer::HideImmediately() {
  if (!HasGroup()) return;
  TracePopup(gameObject(), "hide");
  cvGroup->SetAlpha(0.0f);
  cvGroup->gameObject().SetActive(false);
}

void PopupContainer::Show(std::function<void()> finishCallback) {
  if (!HasGroup()) return;
  TracePopup(gameObject(), "show");
  // Starting from 0 before activation keeps the panel from appearing at an earlier alpha, such as
  // the 1 left by ShowImmediately.
  cvGroup->SetAlpha(0.0f);
  cvGroup->gameObject().SetActive(true);
  engine::UiTweens::Fade(*cvGroup, 1.0f, ANIM_TIME)
      .OnComplete([callback = std::move(finishCallback)] {
        if (callback) callback();
      });
}

void PopupContainer::Hide(std::function<void()> finishCallback) {
  if (!HasGroup()) return;
  TracePopup(gameObject(), "hide");
  // The completion needs only the group, so it captures a Ref to that and not this component; the
  // caller's callback runs even if the group is gone.
  const engine::Ref<engine::CanvasGroup> group = cvGroup;
  engine::UiTweens::Fade(*cvGroup, 0.0f, ANIM_TIME)
      .OnComplete([group, callback = std::move(finishCallback)] {
        if (group) group->gameObject().SetActive(false);
        if (callback) callback();
      });
}

// The panel is left active with its alpha untouched; a caller that wants it hidden does so itself,
// as NoAdsPanel::Build does.
PopupContainer& PopupContainer::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  world.BeginBatch();
  engine::GameObject* panel = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*panel).StretchToParent();
  auto* container = panel->AddComponent<PopupContainer>();
  container->cvGroup = engine::Ref<engine::CanvasGroup>(panel->AddComponent<engine::CanvasGroup>());
  world.EndBatch();
  return *container;
}

}  // namespace Qivo
