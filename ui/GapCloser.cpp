/*
 * Moves and resizes the listed rects on each enabling, computing from their recorded placement
 * instead of their current one, so repeated openings never add up the shift.
 */
#include "ui/GapCloser.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Qivo {

void GapCloser::OnEnable() {
  const size_t count = below.size() + shorten.size();
  auto rectAt = [this](size_t i) -> engine::RectTransform* {
    return i < below.size() ? below[i].get() : shorten[i - below.size()].get();
  };
  // Both lists must be complete before the first opening: a changed total count records every rect
  // afresh, where it stands then.
  if (placed_.size() != count) {
    placed_.assign(count, {});
    for (size_t i = 0; i < count; ++i)
      if (engine::RectTransform* rect = rectAt(i))
        placed_[i] = {rect->anchoredPosition(), rect->sizeDelta()};
  }
  // An unset slot counts as shown, so nothing shifts.
  closed_ = slot && !slot->activeSelf();
  const float shift = closed_ ? gap : 0.0f;
  for (size_t i = 0; i < count; ++i) {
    engine::RectTransform* rect = rectAt(i);
    if (!rect) continue;
    const Placed& at = placed_[i];
    if (i < below.size()) {
      rect->SetAnchoredPosition({at.position.x, at.position.y + shift});
    } else {
      rect->SetSizeDelta({at.size.x, at.size.y - shift});
      // With a centred pivot, a height of 200 and a shift of 40 give 160, raised by 20: the top
      // stays 100 above the old centre.
      rect->SetAnchoredPosition({at.position.x, at.position.y + 0.5f * shift});
    }
  }
}

}  // namespace Qivo
