#pragma once
// Button: a selectable that raises onClick when the pointer is released over the same button
// that got the press, while it is active and interactable (its own flag and its canvas groups).
// A press that slides off and is released elsewhere does not click.

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& /*data*/) override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace engine
