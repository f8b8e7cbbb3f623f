#pragma once
// Button: a selectable that raises onClick when the pointer is released over the same button
// that got the press, while it is active and interactable (its own flag and its canvas groups).
// A press that slides off and is released elsewhere does not click. Every click it delivers is
// traced as {"ev":"button","path":PATH} (PATH its object's UiPath) just before onClick runs.

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
