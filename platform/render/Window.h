#pragma once
// Window: where frames are shown and where the player's input comes from. The app owns one for
// the whole run: SdlWindow (an SDL2 window with an OpenGL 3.3 core context) for players,
// NullWindow (no video at all) for headless runs. A frame is
//   PollEvents -> BeginFrame -> world.Frame (the renderer draws) -> EndFrame.
// Keyboard text for input fields flows only while SetTextInput(true): then the window reports
// typed text and editing keys, and the space bar types a space instead of tapping.

#include "platform/input/TextEditKey.h"

#include <glm/vec2.hpp>

#include <string>
#include <variant>
#include <vector>

namespace engine {

class Pointer;

// One piece of keyboard editing: typed text (UTF-8, as the system composed it) or an editing key.
using TextInput = std::variant<std::string, TextEditKey>;

// What happened to the window since the last PollEvents, besides pointer input.
struct WindowEvents {
  bool quitRequested = false;  // the close button or Esc
  bool focusChanged = false;   // `focused` differs from the last report
  bool focused = true;
  // Text and editing keys in the order they were typed; always empty while text input is off.
  std::vector<TextInput> textInput;
};

class Window {
 public:
  virtual ~Window() = default;

  // Queues the pointer events (mouse left button, touch, space bar) that arrived since the last
  // call into `pointer` and keeps its screen size up to date.
  virtual WindowEvents PollEvents(Pointer& pointer) = 0;
  // Prepares the back buffer (cleared to the background colour) for the renderer.
  virtual void BeginFrame() = 0;
  // Shows the finished frame; waits for vertical sync where the driver offers it.
  virtual void EndFrame() = 0;
  // The drawable size in pixels (what the renderer's viewport covers).
  virtual glm::ivec2 size() const = 0;
  // True for a window whose frames are real pixels (an SdlWindow, hidden or not); false for
  // headless runs.
  virtual bool visible() const = 0;
  // Starts or stops keyboard text input (on phones: shows or hides the on-screen keyboard).
  // Off when the window opens.
  virtual void SetTextInput(bool enabled) = 0;
  virtual bool textInputEnabled() const = 0;
};

}  // namespace engine
