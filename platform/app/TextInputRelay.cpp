/*
 * Switches the window's text input only when its state differs from what the event system wants,
 * and passes each queued item on by its type, as text or an editing key.
 */
#include "platform/app/TextInputRelay.h"

#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

#include <variant>

namespace engine {

void SyncTextInput(Window& window) {
  const bool wanted = EventSystem::WantsTextInput();
  if (window.textInputEnabled() != wanted) window.SetTextInput(wanted);
}

void DeliverTextInput(const WindowEvents& events) {
  for (const TextInput& input : events.textInput) {
    if (const auto* text = std::get_if<std::string>(&input))
      EventSystem::ForwardTextInput(*text);
    else
      EventSystem::ForwardKey(std::get<TextEditKey>(input));
  }
}

}  // namespace engine
