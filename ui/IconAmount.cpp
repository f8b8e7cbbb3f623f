#include "ui/IconAmount.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Qivo {

namespace {

// A few units of slack, so the box the text is measured for does not make its best fit step
// down a size on a rounding.
constexpr float kSlack = 4.0f;

}  // namespace

void IconAmount::Arrange() {
  if (!icon || !amount) return;
  engine::RectTransform& number = engine::RectTransform::Of(amount->gameObject());
  const float iconWidth = icon->sizeDelta().x;
  const float width = std::min(amount->preferredWidth() + kSlack, maxAmountWidth);
  const float left = centre.x - 0.5f * (iconWidth + gap + width);
  icon->SetAnchoredPosition({left + 0.5f * iconWidth, centre.y});
  number.SetSizeDelta({width, number.sizeDelta().y});
  number.SetAnchoredPosition({left + iconWidth + gap + 0.5f * width, centre.y});
  arrangedFor_ = amount->text();
  arranged_ = true;
}

void IconAmount::LateUpdate() {
  if (amount && (!arranged_ || amount->text() != arrangedFor_)) Arrange();
}

}  // namespace Qivo
