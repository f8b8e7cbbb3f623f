#pragma once
// Selectable: the base of the controls the pointer works (Button, Slider, InputField). It is
// interactable when its own flag is set and every canvas group above it allows it; it shows its
// state on its target graphic (the graphic on its own object unless told otherwise) with a
// colour tint that cross-fades between normal, pressed and disabled, and shrinks a little while
// pressed. The tint multiplies the graphic's colour without touching it, and the shrink is
// drawn only (hit tests use the real rect), so tweens on colour and scale keep working.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <glm/vec4.hpp>

namespace engine {

class Graphic;
class RectTransform;

enum class Transition { None, ColorTint };

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds, unscaled
};

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // The own flag, every canvas group above, and the component being live.
  bool IsInteractable() const;

  RectTransform& rectTransform() const;
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Drawn scale while pressed (1: none).
  float pressedScale = 0.95f;

  // Pressed and the pointer still over it: what the pressed look shows.
  bool isPressed() const { return pressed_ && inside_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  glm::vec4 TargetTint() const;
  void ApplyVisuals(float fade);

  Ref<Graphic> targetGraphic_;
  bool targetChosen_ = false;
  bool interactable_ = true;
  bool pressed_ = false;
  bool inside_ = false;
  glm::vec4 tint_{1.0f};
  float scale_ = 1.0f;
};

}  // namespace engine
