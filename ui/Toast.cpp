/*
 * Puts a one-line message on a panel and takes it off again with two chained tweens and a timer.
 * Show switches the panel on, fades it in and starts the timer, whose callback fades it out and
 * switches it off. The panel's active flag is the shared state: IsShowing reads it, and Build
 * leaves it off. Build makes the tree and fills both references.
 */
#include "ui/Toast.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/QivoSauce.h"

#include <utility>

namespace Qivo {

void Toast::Show(const std::string& text) {
  engine::trace::Emit("toast", {{"text", text}});
  if (!container) {
    engine::LogWarning("Toast", "no toast panel in this scene: \"" + text + "\" is not shown");
    return;
  }
  if (txtToast) txtToast->SetText(text);
  engine::CanvasGroup& group = *container;
  // A message already up gives way to this one, from the start of its time.
  engine::Tweens::Kill(&group);
  // The timer is targeted at this component and the fades at the group, so both need killing. A
  // surviving timer would hide the new message early.
  engine::Tweens::Kill(this);
  group.gameObject().SetActive(true);
  engine::UiTweens::Fade(group, 1.0f, kFadeInSeconds).SetUpdate(true);
  const engine::Ref<engine::CanvasGroup> panel = container;
  // The fade out starts 0.15 + 1.6 = 1.75 s after Show and ends at 2.05 s.
  engine::Tweens::DelayedCall(kFadeInSeconds + kHoldSeconds, [panel] {
    if (!panel) return;
    engine::UiTweens::Fade(*panel, 0.0f, kFadeOutSeconds).SetUpdate(true).OnComplete([panel] {
      if (panel) panel->gameObject().SetActive(false);
    });
  }).SetTarget(this, engine::Ref<engine::Object>(this));
}

bool Toast::IsShowing() const {
  return container && container->gameObject().activeSelf();
}

void Toast::SayRewardedVideoOutcome(bool success) {
  if (success) return;
  Instance()->Show(QivoSauce::LastRewardedVideoFailed() ? kVideoUnavailable : kNoReward);
}

Toast& Toast::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // The batch stays open until both references are set, as they must be before the component
  // wakes.
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*holder).StretchToParent();
  auto* toast = holder->AddComponent<Toast>();
  engine::GameObject* panel = engine::GameObject::Create("container", holder);
  engine::RectTransform::Of(*panel).SetSizeDelta({640.0f, 110.0f});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  // A note, not a popup: taps go through it to whatever lies beneath.
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  group->SetAlpha(0.0f);
  toast->container = engine::Ref<engine::CanvasGroup>(group);
  engine::GameObject* text = engine::GameObject::Create("txtToast", panel);
  engine::RectTransform::Of(*text).StretchToParent();
  auto* label = text->AddComponent<engine::Text>();
  label->SetRaycastTarget(false);
  toast->txtToast = engine::Ref<engine::Text>(label);
  panel->SetActive(false);
  world.EndBatch();
  return *toast;
}

}  // namespace Qivo
