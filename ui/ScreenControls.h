#pragma once
// ScreenControls: the small pieces every screen's code repeats around its controls: the sound
// of a tap, showing, hiding and enabling buttons that a layout may leave out, wiring a button's
// click to a handler of its screen, and the starter rects and buttons a Build lays out. Layouts
// are content, so every reference taken here may be empty; the helpers then do nothing.

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}  // namespace engine

namespace Qivo {

// Plays the clip `name` unlooped at volume 1 with the 0.05 s gap every UI sound keeps; nothing
// when the scene has no sound controller.
void PlayUiSound(const char* name);

void SetShown(const engine::Ref<engine::Button>& button, bool shown);
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);

// Calls `handler` on `owner` at each click of `button`, for as long as `owner` lives.
template <class Owner>
void WireClick(const engine::Ref<engine::Button>& button, Owner& owner, void (Owner::*handler)()) {
  if (!button) return;
  const engine::Ref<Owner> self(&owner);
  button->onClick.Subscribe([self, handler] {
    if (Owner* live = self.get()) (live->*handler)();
  });
}

// A child `name` of `parent`, `size` big at `position` from the parent's centre: a starting
// layout in which no control covers another, for the scene to restyle.
engine::GameObject& MakeRect(engine::GameObject& parent, const char* name, glm::vec2 position,
                             glm::vec2 size);
// MakeRect carrying an image and a button.
engine::Button& MakeButton(engine::GameObject& parent, const char* name, glm::vec2 position,
                           glm::vec2 size);

}  // namespace Qivo
