#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/EventSystem.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  // Traced first, so the click reads before whatever its handlers set off.
  if (trace::IsOpen()) trace::Emit("button", {{"path", UiPath(gameObject())}});
  onClick.Invoke();
}

}  // namespace engine
