#pragma once
// Slider: a value between minValue and maxValue (whole numbers optional) shown by a fill rect
// (stretched from the start to the value) and a handle rect (placed at the value), set by
// pressing and dragging along it. onValueChanged fires with the new value whenever the value
// actually changes, from a drag or from code (SetValueWithoutNotify stays quiet). The track the
// pointer is measured against is the handle's parent rect, else the fill's parent, else the
// slider's own rect. A press on the handle keeps the grab offset; elsewhere the value jumps to
// the pointer.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue() const { return minValue_; }
  void SetMinValue(float value);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); fires onValueChanged when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as 0..1 between min and max (0 when they are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection direction);

  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* rect);

  Event<float> onValueChanged;

  void OnEnable() override;

  void OnPointerDown(const PointerEventData& data) override;
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnDrag(const PointerEventData& data) override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void UpdateDrag(glm::vec2 screen);
  RectTransform& Track() const;
  int axis() const;
  bool reversed() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  glm::vec2 grabOffset_{0.0f};  // screen pixels from the handle's centre to the press
};

}  // namespace engine
