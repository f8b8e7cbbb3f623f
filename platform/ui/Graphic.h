#pragma once
// Graphic: the base of every drawn UI element (Image, Text). It has a colour (tweenable through
// color()/SetColor), a raycastTarget flag (whether the pointer can hit it; an invisible graphic
// with alpha 0 still catches the pointer, as full-screen blockers rely on), and the tint that a
// selectable cross-fades on its target graphic, kept apart from the colour so game code and
// tweens never fight the button states. A Shadow on the same object is drawn first.

#include "platform/core/Component.h"
#include "platform/ui/UiDrawContext.h"

#include <glm/vec4.hpp>

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  float alpha() const { return color_.w; }
  void SetAlpha(float alpha) { color_.w = alpha; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target);

  RectTransform& rectTransform() const;

  // Engine internal: the selectable tint multiplied into the colour when drawn.
  glm::vec4 tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }

  // Engine internal (the canvas draw): the shadow, if any, then the graphic itself.
  void DrawWithEffects(UiDrawContext& context);

  void Awake() override;

 protected:
  // Emits the graphic through `context`; colours go through context.Final(DrawColor()).
  virtual void Draw(const UiDrawContext& context) = 0;
  glm::vec4 DrawColor() const { return color_ * tint_; }

 private:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
