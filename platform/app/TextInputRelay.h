#pragma once
// TextInputRelay: the keyboard's road from the window to the UI's focused input field. The main
// loop calls SyncTextInput before polling the window, so text input is on exactly while a field
// has the focus (the space bar types instead of tapping, and a phone shows its keyboard), and
// DeliverTextInput after polling, which hands the frame's typed text and editing keys to the
// event system in the order they were typed.

namespace engine {

class Window;
struct WindowEvents;

// Turns the window's text input on or off to match EventSystem::WantsTextInput().
void SyncTextInput(Window& window);
// Forwards `events.textInput` to the current world's focused input field (nothing without one).
void DeliverTextInput(const WindowEvents& events);

}  // namespace engine
