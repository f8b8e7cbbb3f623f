/*
 * Turns pointer events and the interactable state into a tint on the target graphic and a drawn
 * scale on the rect. The pointer handlers only set flags; ApplyVisuals reads them, from Update
 * with the unscaled frame time or with a zero step when the look must snap. Disabling clears the
 * flags and puts the graphic and rect back to neutral, and enabling snaps to the current state.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Seconds the press shrink takes to reach pressedScale.
constexpr float kScaleTime = 0.08f;
}  // namespace

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

RectTransform& Selectable::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  return targetGraphic_.get();
}

// The old graphic goes back to white first, or it would keep the last tint. A null choice counts
// too: targetChosen_ stops Awake and ApplyVisuals from picking a graphic themselves.
void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = targetGraphic_.get()) old->SetTint(glm::vec4(1.0f));
  targetGraphic_ = graphic;
  targetChosen_ = true;
  ApplyVisuals(0.0f);
}

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  if (!targetChosen_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyVisuals(0.0f);
}

void Selectable::OnDisable() {
  pressed_ = inside_ = false;
  if (Graphic* graphic = targetGraphic_.get()) graphic->SetTint(glm::vec4(1.0f));
  scale_ = 1.0f;
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetDisplayScale(1.0f);
}

void Selectable::Update() {
  ApplyVisuals(Time::unscaledDeltaTime());
}

// Disabled wins over pressed. The product is clamped per channel, so a 0.784 channel with a
// multiplier of 2 gives 1, not 1.568.
glm::vec4 Selectable::TargetTint() const {
  if (transition != Transition::ColorTint) return glm::vec4(1.0f);
  const glm::vec4 state = !IsInteractable() ? colors.disabledColor
                          : isPressed()     ? colors.pressedColor
                                            : colors.normalColor;
  return glm::clamp(state * colors.colorMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Selectable::ApplyVisuals(float elapsed) {
  // A graphic added after the control becomes its target, as one added before it would.
  if (!targetChosen_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  // A zero step (enabling, a new target) snaps to the state; frames move towards it.
  const glm::vec4 tint = TargetTint();
  // The fadeDuration test also keeps the division below from dividing by zero.
  if (elapsed <= 0.0f || colors.fadeDuration <= 0.0f) {
    tint_ = tint;
  } else {
    // The step is a limit per channel, so fadeDuration is the time for a full 0 to 1 change. At
    // 0.1 s a 0.016 s frame moves a channel by up to 0.16, and smaller changes finish sooner.
    const float step = elapsed / colors.fadeDuration;
    tint_ += glm::clamp(tint - tint_, glm::vec4(-step), glm::vec4(step));
  }
  const float scale = isPressed() && IsInteractable() ? pressedScale : 1.0f;
  // With pressedScale 0.95 the span is 0.05, so a 0.016 s frame moves the scale by 0.01 and the
  // shrink takes five frames. The floor keeps the step above zero when pressedScale is 1.
  const float span = std::max(std::abs(1.0f - pressedScale), 1e-6f);
  if (elapsed <= 0.0f) {
    scale_ = scale;
  } else {
    const float step = span * elapsed / kScaleTime;
    scale_ += std::clamp(scale - scale_, -step, step);
  }
  if (Graphic* graphic = targetGraphic_.get()) graphic->SetTint(tint_);
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetDisplayScale(scale_);
}

void Selectable::OnPointerEnter(const PointerEventData& /*data*/) {
  inside_ = true;
}

// pressed_ stays set, so sliding back over the control before release shows the pressed look
// again.
void Selectable::OnPointerExit(const PointerEventData& /*data*/) {
  inside_ = false;
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
  pressed_ = false;
}

}  // namespace engine
