/*
 * Keeps a value within two limits and mirrors it in the anchors of the fill and handle rects.
 * Value changes pass through Set, which clamps, stores, redraws and then notifies. A press or drag
 * is turned into a 0 to 1 position along the track and fed to the same path, so listeners hear it
 * as they would a change from code.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
  // Set returns early when the value survives the new limit, yet its position may still move: 0.5
  // in 0..1 sits halfway, but at a quarter in 0..2.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::Clamp(float value) const {
  // The limits may be given in reverse, and std::clamp needs them in order.
  float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

// An unchanged value causes no event. Listeners run last, so they see the new value and the
// updated rects.
void Slider::Set(float value, bool notify) {
  const float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: 2.5 between 10 and 0 gives -7.5 / -10
  // = 0.75.
  if (minValue_ == maxValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

RectTransform* Slider::fillRect() const {
  return fillRect_.get();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

RectTransform* Slider::handleRect() const {
  return handleRect_.get();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

// An index into glm vectors: 0 for x, 1 for y.
int Slider::axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
             ? 0
             : 1;
}

bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Changes anchors along the slider's axis only and keeps the other axis as it was set up. At t =
// 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect_.get()) {
    glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    if (reversed()) {
      lo[a] = 1.0f - t;
      hi[a] = 1.0f;
    } else {
      lo[a] = 0.0f;
      hi[a] = t;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1.0f - t : t;
    handle->SetAnchors(lo, hi);
  }
}

RectTransform& Slider::Track() const {
  for (RectTransform* part : {handleRect_.get(), fillRect_.get()}) {
    if (!part) continue;
    if (GameObject* parent = part->gameObject().parent()) {
      if (RectTransform* track = parent->GetComponent<RectTransform>()) return *track;
    }
  }
  return RectTransform::Of(gameObject());
}

void Slider::UpdateDrag(glm::vec2 screen) {
  RectTransform& track = Track();
  glm::vec2 local;
  if (!track.ScreenPointToLocal(screen - grabOffset_, local)) return;
  const Rect r = track.rect();
  const int a = axis();
  const float length = r.size()[a];
  // A rect without length along the axis has no position to measure, and dividing by it would
  // fail.
  if (length <= 0.0f) return;
  // On a track from -100 with length 200, a local position of 50 gives 0.75, or 0.25 once
  // reversed.
  float t = std::clamp((local[a] - r.min()[a]) / length, 0.0f, 1.0f);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Cleared on each accepted press, so an offset from an earlier grab does not shift a press on
  // the track.
  grabOffset_ = glm::vec2(0.0f);
  if (RectTransform* handle = handleRect_.get();
      handle && handle->ContainsScreenPoint(data.position)) {
    const Rect box = handle->screenRect();
    // UpdateDrag subtracts this again. Grabbing the handle 6 pixels right of its centre therefore
    // measures from the centre, and the handle does not jump to the pointer.
    grabOffset_ = data.position - box.center();
  }
  UpdateDrag(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  // Checked on every drag event, so a slider disabled in the middle of a drag stops following the
  // pointer.
  if (IsInteractable()) UpdateDrag(data.position);
}

}  // namespace engine
