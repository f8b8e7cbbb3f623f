#pragma once
// PointerHandler: what a UI component implements to receive the primary pointer from the
// EventSystem. The event system sends each event to the first component on the hit object or
// its ancestors that implements this interface (drags to the first one that handles drags):
//   enter / exit     the pointer starts or stops being over the handler
//   down / up        pressed over the handler; released (wherever the pointer is then)
//   click            released over the same handler that got the press
//   begin / drag / end   movement while pressed, after a threshold unless the handler asks
//                    for drags straight from the press (sliders)

#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels from the bottom-left
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 delta{0.0f};          // movement since the previous frame
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& /*data*/) {}
  virtual void OnPointerExit(const PointerEventData& /*data*/) {}
  virtual void OnPointerDown(const PointerEventData& /*data*/) {}
  virtual void OnPointerUp(const PointerEventData& /*data*/) {}
  virtual void OnPointerClick(const PointerEventData& /*data*/) {}

  virtual bool HandlesDrag() const { return false; }
  // False: the drag begins with the press instead of after the event system's threshold.
  virtual bool UsesDragThreshold() const { return true; }
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

}  // namespace engine
