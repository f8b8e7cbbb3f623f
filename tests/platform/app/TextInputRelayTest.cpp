// The keyboard's road from a window to the focused input field: text input switched on and off
// with the focus (and only when it changes), and a frame's text and editing keys delivered in
// the order they were typed.

#include "support/EngineTest.h"

#include "platform/app/TextInputRelay.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// Remembers every SetTextInput call.
class RecordingWindow final : public Window {
 public:
  WindowEvents PollEvents(Pointer&) override { return {}; }
  void BeginFrame() override {}
  void EndFrame() override {}
  glm::ivec2 size() const override { return {1080, 1920}; }
  bool visible() const override { return false; }
  void SetTextInput(bool enabled) override {
    calls.push_back(enabled);
    enabled_ = enabled;
  }
  bool textInputEnabled() const override { return enabled_; }

  std::vector<bool> calls;

 private:
  bool enabled_ = false;
};

class TextInputRelayTest : public test::EngineTest {
 protected:
  void SetUp() override {
    pointer = &world.AddSystem<Pointer>(glm::ivec2(1080, 1920));
    world.AddSystem<RenderSystem>().SetScreenSize({1080, 1920});
    EventSystem::Of(world);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Name", canvas);
    RectTransform::Of(*box).SetSizeDelta({600.0f, 100.0f});
    box->AddComponent<Image>();
    field = box->AddComponent<InputField>();
    field->SetTextComponent(GameObject::Create("Text", box)->AddComponent<Text>());
    field->onEndEdit.Subscribe([this](const std::string& text) { ended.push_back(text); });
    StepFrames(1);
  }
  void TearDown() override { field->onEndEdit.Clear(); }

  // A tap at the screen's centre, where the field is.
  void TapField() {
    pointer->QueuePress({540.0f, 960.0f}, PointerSource::Mouse);
    StepFrames(1);
    pointer->QueueRelease({540.0f, 960.0f}, PointerSource::Mouse);
    StepFrames(1);
  }
  static WindowEvents Typed(std::vector<TextInput> input) {
    WindowEvents events;
    events.textInput = std::move(input);
    return events;
  }

  Pointer* pointer = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> ended;
  RecordingWindow window;
};

TEST_F(TextInputRelayTest, TextInputIsOnExactlyWhileAFieldHasTheFocus) {
  SyncTextInput(window);
  EXPECT_TRUE(window.calls.empty()) << "off already: nothing to change";
  TapField();
  ASSERT_TRUE(field->isFocused());
  SyncTextInput(window);
  SyncTextInput(window);
  EXPECT_EQ(window.calls, std::vector<bool>{true}) << "switched on once, not every frame";

  DeliverTextInput(Typed({TextEditKey::Submit}));  // return ends the edit
  EXPECT_FALSE(field->isFocused());
  SyncTextInput(window);
  EXPECT_EQ(window.calls, (std::vector<bool>{true, false}));
}

TEST_F(TextInputRelayTest, TextAndKeysArriveInTheOrderTyped) {
  DeliverTextInput(Typed({std::string("lost")}));
  EXPECT_EQ(field->text(), "") << "nothing is focused: the text goes nowhere";

  TapField();
  // "abc", back one, left one, "X" before the b, to the start for "<", to the end for ">".
  DeliverTextInput(
      Typed({std::string("abc"), TextEditKey::Backspace, TextEditKey::Left, std::string("X"),
             TextEditKey::Home, std::string("<"), TextEditKey::End, std::string(">")}));
  EXPECT_EQ(field->text(), "<aXb>");
  DeliverTextInput(Typed({TextEditKey::Home, TextEditKey::Delete, TextEditKey::Right,
                          TextEditKey::Right, std::string("!"), TextEditKey::Submit}));
  EXPECT_EQ(field->text(), "aX!b>");
  EXPECT_EQ(ended, std::vector<std::string>{"aX!b>"});
}

}  // namespace
