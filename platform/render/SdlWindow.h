#pragma once
// SdlWindow: the player's window, an SDL2 window with an OpenGL 3.3 core context (functions
// through libepoxy). It turns the left mouse button, the first finger down and the space bar
// (a tap at the centre) into the primary pointer, Esc and the close button into a quit request,
// and focus changes into WindowEvents. While text input is on, SDL's composed text and the
// editing keys (backspace, delete, left, right, home, end, return and keypad enter) go into
// WindowEvents instead, and the space bar types rather than taps. The renderer draws into its
// context between BeginFrame and EndFrame. SDL's headers stay in the .cpp; only the app, the GL
// tests and the benchmarks include this file.

#include "platform/render/Window.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
  std::string title = "knife";
  glm::ivec2 size{540, 960};  // in window coordinates; portrait like a phone
  glm::vec3 clearColour{0.07f, 0.08f, 0.11f};
  bool vsync = true;
  // Never shown on screen (GL tests, benchmarks): the context still draws and reads back.
  bool hidden = false;
};

class SdlWindow : public Window {
 public:
  // Null, after one error log line, when SDL video, the window or a GL 3.3 core context cannot
  // be had (no display, an old driver).
  static std::unique_ptr<SdlWindow> Create(const WindowConfig& config);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  WindowEvents PollEvents(Pointer& pointer) override;
  void BeginFrame() override;
  void EndFrame() override;
  glm::ivec2 size() const override { return drawable_; }
  bool visible() const override { return true; }
  void SetTextInput(bool enabled) override;
  bool textInputEnabled() const override { return textInput_; }

 private:
  // Quits SDL's video when the window is gone (declared first, so destroyed last).
  struct VideoSubsystem {
    bool initialised = false;
    ~VideoSubsystem();
  };
  struct WindowDeleter {
    void operator()(SDL_Window* window) const;
  };
  struct ContextDeleter {
    void operator()(void* context) const;
  };

  SdlWindow() = default;
  void UpdateDrawableSize();
  // Window coordinates (top-left origin) to pixels from the bottom-left of the drawable.
  glm::vec2 ToScreen(float x, float y) const;
  // Handles a key press; true when it was text editing (nothing else may read it then).
  bool EditKey(int keycode, WindowEvents& result) const;

  VideoSubsystem video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<void, ContextDeleter> context_;
  glm::vec3 clearColour_{0.0f};
  glm::ivec2 drawable_{0, 0};
  glm::ivec2 windowSize_{0, 0};
  bool focused_ = true;
  bool textInput_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;  // the finger that is the primary pointer while fingerDown_
};

}  // namespace engine
