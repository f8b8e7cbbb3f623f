// SdlWindow's keyboard: events pushed into SDL's queue as the system would send them, read back
// through PollEvents. The space bar taps while text input is off and types while it is on;
// typed text and editing keys come out in order, and not at all while text input is off.
// Skipped when DISPLAY is unset or no OpenGL 3.3 window can be had.

#include "support/LeakChecker.h"
#include "support/LogCapture.h"

#include "platform/input/Pointer.h"
#include "platform/render/SdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start Xvfb to run the GL tests";
    if (test::LeakCheckerWatching())
      GTEST_SKIP() << "the system GL driver leaks at exit under LSan";
    {
      test::LogCapture quiet;
      window_ = SdlWindow::Create(WindowConfig{
          .title = "knife keyboard test", .size = {64, 64}, .vsync = false, .hidden = true});
    }
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    Poll();  // whatever the window system sent on opening
  }

  static void Key(SDL_EventType type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // SDL itself drops text events while text input is off, so this push may not land.
  static void Typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
  }
  // Polls the window and latches the pointer, as one frame's input step does.
  WindowEvents Poll() {
    WindowEvents events = window_->PollEvents(pointer_);
    pointer_.PollInput();
    return events;
  }

  std::unique_ptr<SdlWindow> window_;
  Pointer pointer_{glm::ivec2(64, 64)};
};

TEST_F(SdlWindowTest, SpaceBarTapsUntilTextInputIsOnThenTypesASpace) {
  EXPECT_FALSE(window_->textInputEnabled()) << "a window opens with text input off";
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Typed(" ");  // even if the system sends text, nothing reads it while input is off
  WindowEvents events = Poll();
  EXPECT_TRUE(pointer_.pressedThisFrame());
  EXPECT_TRUE(events.textInput.empty());
  Key(SDL_KEYUP, SDLK_SPACE);
  Poll();
  EXPECT_TRUE(pointer_.releasedThisFrame());

  window_->SetTextInput(true);
  EXPECT_TRUE(window_->textInputEnabled());
  EXPECT_TRUE(SDL_IsTextInputActive());
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Typed(" ");
  Key(SDL_KEYUP, SDLK_SPACE);
  events = Poll();
  EXPECT_FALSE(pointer_.pressedThisFrame()) << "typing a space is no tap";
  EXPECT_FALSE(pointer_.held());
  ASSERT_EQ(events.textInput.size(), 1u);
  EXPECT_EQ(std::get<std::string>(events.textInput[0]), " ");

  window_->SetTextInput(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Poll();
  EXPECT_TRUE(pointer_.pressedThisFrame()) << "off again: the space bar taps";
}

TEST_F(SdlWindowTest, TextAndEditingKeysComeOutInTheOrderTyped) {
  window_->SetTextInput(true);
  Typed("a");
  Typed("\xC3\xA9");  // é: two bytes, one character
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_LEFT);
  Key(SDL_KEYDOWN, SDLK_LEFT, /*repeat=*/true);  // a held arrow keeps moving
  Key(SDL_KEYUP, SDLK_LEFT);
  Typed("b");
  Key(SDL_KEYDOWN, SDLK_HOME);
  Key(SDL_KEYDOWN, SDLK_END);
  Key(SDL_KEYDOWN, SDLK_RIGHT);
  Key(SDL_KEYDOWN, SDLK_DELETE);
  Key(SDL_KEYDOWN, SDLK_a);  // a letter's key press is not an edit: its text is
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Key(SDL_KEYDOWN, SDLK_KP_ENTER);
  const WindowEvents events = Poll();
  const std::vector<TextInput> expected = {
      std::string("a\xC3\xA9"), TextEditKey::Backspace, TextEditKey::Left,  TextEditKey::Left,
      std::string("b"),         TextEditKey::Home,      TextEditKey::End,   TextEditKey::Right,
      TextEditKey::Delete,      TextEditKey::Submit,    TextEditKey::Submit};
  EXPECT_EQ(events.textInput, expected);
  EXPECT_FALSE(events.quitRequested);
  EXPECT_FALSE(pointer_.pressedThisFrame());
}

TEST_F(SdlWindowTest, EditingKeysAreNotReportedWhileTextInputIsOff) {
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Typed("x");
  EXPECT_TRUE(Poll().textInput.empty());
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_TRUE(Poll().quitRequested) << "Esc still quits";
}

}  // namespace
