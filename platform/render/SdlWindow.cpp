#include "platform/render/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/input/Pointer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {

SdlWindow::VideoSubsystem::~VideoSubsystem() {
  if (!initialised) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Audio may still hold SDL; the last subsystem out shuts it down.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::WindowDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

void SdlWindow::ContextDeleter::operator()(void* context) const {
  SDL_GL_DeleteContext(context);
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowConfig& config) {
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  // A click that focuses the window is the player's first tap, not a lost one.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("Window", fmt::format("cannot start SDL video: {}", SDL_GetError()));
    return nullptr;
  }
  self->video_.initialised = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  self->window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, config.size.x, config.size.y,
                                       flags));
  if (!self->window_) {
    LogError("Window", fmt::format("cannot open a window: {}", SDL_GetError()));
    return nullptr;
  }
  self->context_.reset(SDL_GL_CreateContext(self->window_.get()));
  if (!self->context_) {
    LogError("Window", fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError()));
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    LogError("Window", fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}",
                                   epoxy_gl_version() / 10, epoxy_gl_version() % 10));
    return nullptr;
  }
  // Without vertical sync (virtual displays, some drivers) the app's frame cap holds the rate.
  if (config.vsync && SDL_GL_SetSwapInterval(1) != 0)
    LogInfo("Window",
            fmt::format("no vertical sync ({}); frames are paced by the app", SDL_GetError()));

  // SDL starts desktop windows with text input on; ours start off, so the space bar taps until
  // an input field asks for the keyboard.
  SDL_StopTextInput();
  self->clearColour_ = config.clearColour;
  self->UpdateDrawableSize();
  LogInfo("Window",
          fmt::format("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return self;
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(window_.get(), &drawable_.x, &drawable_.y);
  SDL_GetWindowSize(window_.get(), &windowSize_.x, &windowSize_.y);
}

glm::vec2 SdlWindow::ToScreen(float x, float y) const {
  // On high-density displays the drawable has more pixels than the window has coordinates.
  const float sx = windowSize_.x > 0 ? static_cast<float>(drawable_.x) / windowSize_.x : 1.0f;
  const float sy = windowSize_.y > 0 ? static_cast<float>(drawable_.y) / windowSize_.y : 1.0f;
  return {x * sx, static_cast<float>(drawable_.y) - y * sy};
}

void SdlWindow::SetTextInput(bool enabled) {
  if (enabled == textInput_) return;
  textInput_ = enabled;
  if (enabled)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool SdlWindow::EditKey(int keycode, WindowEvents& result) const {
  if (!textInput_) return false;
  TextEditKey key;
  switch (keycode) {
    case SDLK_BACKSPACE:
      key = TextEditKey::Backspace;
      break;
    case SDLK_DELETE:
      key = TextEditKey::Delete;
      break;
    case SDLK_LEFT:
      key = TextEditKey::Left;
      break;
    case SDLK_RIGHT:
      key = TextEditKey::Right;
      break;
    case SDLK_HOME:
      key = TextEditKey::Home;
      break;
    case SDLK_END:
      key = TextEditKey::End;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = TextEditKey::Submit;
      break;
    // SDL also sends the space as text; the key itself must not tap while typing.
    case SDLK_SPACE:
      return true;
    default:
      return false;
  }
  result.textInput.emplace_back(key);
  return true;
}

WindowEvents SdlWindow::PollEvents(Pointer& pointer) {
  WindowEvents result;
  const bool wasFocused = focused_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        result.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) result.quitRequested = true;
        // Held editing keys repeat, as they do in any text box.
        if (EditKey(e.key.keysym.sym, result)) break;
        if (e.key.keysym.sym == SDLK_SPACE && !e.key.repeat)
          pointer.QueuePress(glm::vec2(drawable_) * 0.5f, PointerSource::Key);
        break;
      case SDL_KEYUP:
        // Released even while typing: a tap held since before the field took the keyboard
        // must still end (the pointer ignores a release that nothing of its source pressed).
        if (e.key.keysym.sym == SDLK_SPACE)
          pointer.QueueRelease(glm::vec2(drawable_) * 0.5f, PointerSource::Key);
        break;
      case SDL_TEXTINPUT:
        if (!textInput_) break;
        // Consecutive pieces of text join, so a burst of typing is one string.
        if (!result.textInput.empty())
          if (auto* text = std::get_if<std::string>(&result.textInput.back())) {
            *text += e.text.text;
            break;
          }
        result.textInput.emplace_back(std::string(e.text.text));
        break;
      // SDL also reports touches as mouse events; those come through the finger cases.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer.QueuePress(ToScreen(e.button.x, e.button.y), PointerSource::Mouse);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer.QueueRelease(ToScreen(e.button.x, e.button.y), PointerSource::Mouse);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer.QueueMove(ToScreen(e.motion.x, e.motion.y));
        break;
      // Finger positions are 0..1 across the window; the first finger down is the pointer.
      case SDL_FINGERDOWN:
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          pointer.QueuePress(ToScreen(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y),
                             PointerSource::Touch);
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_)
          pointer.QueueMove(ToScreen(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y));
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          pointer.QueueRelease(ToScreen(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y),
                               PointerSource::Touch);
        }
        break;
      default:
        break;
    }
  }
  pointer.SetScreenSize(drawable_);
  result.focused = focused_;
  result.focusChanged = focused_ != wasFocused;
  return result;
}

void SdlWindow::BeginFrame() {
  glViewport(0, 0, drawable_.x, drawable_.y);
  glClearColor(clearColour_.x, clearColour_.y, clearColour_.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlWindow::EndFrame() {
  SDL_GL_SwapWindow(window_.get());
}

}  // namespace engine
