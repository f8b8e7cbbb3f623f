/*
 * Shows and hides the no-video notice by passing each request to its PopupContainer, which does
 * the fading and tracing. Build fills in the container and the close button, Awake then subscribes
 * to that button, and a click plays a sound and ends in Hide. Each request goes through
 * HasContainer first, so a panel without a notice logs a warning instead of following a null
 * reference.
 */
#include "ui/NoAdsPanel.h"

#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/PopupContainer.h"

#include <utility>

namespace Qivo {

void NoAdsPanel::Awake() {
  if (!btnClose) return;
  // The handler holds a Ref rather than a bare this, so a click that arrives after the panel is
  // destroyed does nothing.
  const engine::Ref<NoAdsPanel> self(this);
  btnClose->onClick.Subscribe([self] {
    if (self) self->HandleOnButton_CloseClick();
  });
}

bool NoAdsPanel::HasContainer() const {
  if (container) return true;
  // Reached through Singleton, this may be a bare panel made because the scene has none.
  engine::LogWarning("NoAdsPanel", "no notice panel in this scene: the no-video notice is skipped");
  return false;
}

void NoAdsPanel::Show() {
  if (HasContainer()) container->Show();
}

void NoAdsPanel::Hide() {
  if (HasContainer()) container->Hide();
}

void NoAdsPanel::HandleOnButton_CloseClick() {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("button", false, 1.0f, 0.05f);
  Hide();
}

NoAdsPanel& NoAdsPanel::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // The batch puts off Awake until EndBatch. Without it the component would wake inside
  // AddComponent, find btnClose still null and return, leaving the close button unwired.
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*holder).StretchToParent();
  auto* panel = holder->AddComponent<NoAdsPanel>();
  PopupContainer& notice = PopupContainer::Build(*holder, "container");
  panel->container = engine::Ref<PopupContainer>(&notice);
  engine::GameObject* close = engine::GameObject::Create("btnClose", &notice.gameObject());
  engine::RectTransform& closeRect = engine::RectTransform::Of(*close);
  closeRect.SetSizeDelta({300.0f, 120.0f});
  closeRect.SetAnchoredPosition({0.0f, -200.0f});
  close->AddComponent<engine::Image>();
  panel->btnClose = engine::Ref<engine::Button>(close->AddComponent<engine::Button>());
  // Hidden as a scene would save it, without a traced hide: nothing was shown yet.
  notice.cvGroup->SetAlpha(0.0f);
  notice.gameObject().SetActive(false);
  world.EndBatch();
  return *panel;
}

}  // namespace Qivo
