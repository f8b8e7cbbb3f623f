/*
 * Draws a graphic through the subclass's Draw, twice when it has an enabled Shadow, and reports
 * raycast changes to the world so that a resting pointer is tested again.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

void Graphic::DrawWithEffects(UiDrawContext& context) {
  if (const Shadow* shadow = GetComponent<Shadow>(); shadow && shadow->enabled()) {
    // A copy keeps the offset and colour override out of the graphic's own draw below.
    UiDrawContext shadowed = context;
    shadowed.offset += shadow->effectDistance;
    shadowed.overrideColor = true;
    shadowed.effectColor = shadow->effectColor;
    shadowed.effectUsesAlpha = shadow->useGraphicAlpha;
    Draw(shadowed);
  }
  Draw(context);
}

void Graphic::SetRaycastTarget(bool target) {
  if (raycastTarget_ == target) return;
  raycastTarget_ = target;
  gameObject().world().NoteSceneChanged();
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine
