/*
 * Runs a dialog's opening and closing as two tweened transitions that share the isAnimating flag.
 * Each transition sets the flag, traces itself and lets the dialog's scale tween decide when it is
 * over; that tween's completion clears the flag and then calls the caller back. The mask's fade
 * runs beside it and is not waited for. Build creates the mask and dialog that Awake then puts
 * into the hidden state.
 */
#include "ui/PopupAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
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

// A dim that reads as "the game is behind this dialog" until the scene picks its own.
constexpr glm::vec4 kMaskColor{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec2 kDialogSize{800.0f, 600.0f};
}  // namespace

void PopupAnimation::Awake() {
  assert(maskPanel && popupPanel && "PopupAnimation needs maskPanel and popupPanel");
  if (maskPanel) {
    maskPanel->SetBlocksRaycasts(false);
    maskPanel->SetAlpha(0.0f);
  }
  if (popupPanel) popupPanel->gameObject().SetActive(false);
}

void PopupAnimation::ShowAnimation(std::function<void()> callback) {
  if (isAnimating) return;
  if (!maskPanel || !popupPanel) {
    assert(false && "PopupAnimation needs maskPanel and popupPanel");
    return;
  }
  isAnimating = true;
  TracePopup(gameObject(), "show");

  // Taps are blocked from the start of the show, while the mask is still transparent, so nothing
  // behind the dialog can be pressed during the fade.
  maskPanel->SetBlocksRaycasts(true);
  maskPanel->gameObject().SetActive(true);
  maskPanel->SetAlpha(0.0f);
  engine::UiTweens::Fade(*maskPanel, 1.0f, FADE_ALPHA_TIME);

  engine::Transform& dialog = popupPanel->transform();
  popupPanel->gameObject().SetActive(true);
  // Awake hides the dialog without scaling it, so the first show has to set the starting scale
  // itself; after a hide the dialog is already this small.
  dialog.SetLocalScale(SMALL_SIZE);
  const engine::Ref<PopupAnimation> self(this);
  engine::Tweens::Scale(dialog, glm::vec3(1.0f), SCALE_TIME)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self, callback = std::move(callback)] {
        // The flag is cleared before the callback runs, so a callback may call HideAnimation
        // straight away; in the other order that call would be ignored.
        if (self) self->isAnimating = false;
        if (callback) callback();
      });
}

void PopupAnimation::HideAnimation(std::function<void()> callback) {
  if (isAnimating) return;
  if (!maskPanel || !popupPanel) {
    assert(false && "PopupAnimation needs maskPanel and popupPanel");
    return;
  }
  isAnimating = true;
  TracePopup(gameObject(), "hide");

  const engine::Ref<PopupAnimation> self(this);
  engine::Tweens::Scale(popupPanel->transform(), SMALL_SIZE, SCALE_TIME)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self, callback = std::move(callback)] {
        if (self) {
          // The mask starts to fade only once the dialog has shrunk: the callback comes about 0.3
          // s after the hide began, the mask is clear at about 0.5 s, and taps already pass
          // through it in between.
          if (self->maskPanel) engine::UiTweens::Fade(*self->maskPanel, 0.0f, FADE_ALPHA_TIME);
          self->isAnimating = false;
          if (self->popupPanel) self->popupPanel->gameObject().SetActive(false);
          if (self->maskPanel) self->maskPanel->SetBlocksRaycasts(false);
        }
        if (callback) callback();
      });
}

PopupAnimation& PopupAnimation::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // Awake asserts that both references are set, so it must not run before they are; the batch
  // holds it back until EndBatch.
  world.BeginBatch();
  engine::GameObject* root = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*root).StretchToParent();
  auto* popup = root->AddComponent<PopupAnimation>();

  engine::GameObject* mask = engine::GameObject::Create("maskPanel", root);
  engine::RectTransform::Of(*mask).StretchToParent();
  mask->AddComponent<engine::Image>()->SetColor(kMaskColor);
  popup->maskPanel = engine::Ref<engine::CanvasGroup>(mask->AddComponent<engine::CanvasGroup>());

  engine::GameObject* dialog = engine::GameObject::Create("popupPanel", root);
  engine::RectTransform& dialogRect = engine::RectTransform::Of(*dialog);
  dialogRect.SetSizeDelta(kDialogSize);
  popup->popupPanel = engine::Ref<engine::RectTransform>(&dialogRect);
  world.EndBatch();
  return *popup;
}

}  // namespace Qivo
