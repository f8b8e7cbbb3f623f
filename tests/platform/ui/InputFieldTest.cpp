// Input fields: focus by click, typed text and editing keys through the event system's
// forwarders, the character limit in characters (not bytes), and onEndEdit when the edit ends.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

class InputFieldTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = MakeCanvas("Canvas");
    Image& box = MakeImage(canvas.gameObject(), "Feedback", {0, 0}, {600, 100});
    field = box.gameObject().AddComponent<InputField>();
    label = MakeRect(box.gameObject(), "Text").gameObject().AddComponent<Text>();
    label->rectTransform().StretchToParent(10, 0, 10, 0);
    placeholder = MakeRect(box.gameObject(), "Placeholder").gameObject().AddComponent<Text>();
    placeholder->SetText("Tell us more...");
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->onEndEdit.Subscribe([this](const std::string& text) { ended.push_back(text); });
    MakeButton(canvas.gameObject(), "Send", {0, -400});
  }
  // The world outlives this fixture's members, and a focused field ends its edit as it goes.
  void TearDown() override { field->onEndEdit.Clear(); }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ClickFocusesAndTypedTextArrives) {
  EventSystem::ForwardTextInput("ignored");
  EXPECT_EQ(field->text(), "") << "nothing is typed into an unfocused field";
  EXPECT_FALSE(EventSystem::WantsTextInput());
  Tap(At({0, 0}));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(EventSystem::WantsTextInput());
  EventSystem::ForwardTextInput("Nice");
  EventSystem::ForwardTextInput(" game\n");  // a line break has no place in one line
  EXPECT_EQ(field->text(), "Nice game");
  EXPECT_EQ(label->text(), "Nice game");
  EXPECT_FALSE(placeholder->enabled());
  StepFrames(1);
  // The caret is drawn while focused (a child of the text, after the typed text).
  GameObject* caret = label->gameObject().FindChild("Caret");
  ASSERT_NE(caret, nullptr);
  EXPECT_GT(RectTransform::Of(*caret).anchoredPosition().x, 0.0f);
}

TEST_F(InputFieldTest, EditingKeysWorkOnCharactersNotBytes) {
  Tap(At({0, 0}));
  EventSystem::ForwardTextInput("café!");
  EventSystem::ForwardKey(TextEditKey::Backspace);
  EXPECT_EQ(field->text(), "café");
  EventSystem::ForwardKey(TextEditKey::Backspace);
  EXPECT_EQ(field->text(), "caf");
  EventSystem::ForwardKey(TextEditKey::Home);
  EventSystem::ForwardKey(TextEditKey::Delete);
  EventSystem::ForwardTextInput("C");
  EXPECT_EQ(field->text(), "Caf");
  EventSystem::ForwardKey(TextEditKey::Right);
  EventSystem::ForwardTextInput("-");
  EXPECT_EQ(field->text(), "Ca-f");
  EXPECT_EQ(field->caretPosition(), 3u);
}

TEST_F(InputFieldTest, CharacterLimitCountsCharacters) {
  field->SetCharacterLimit(4);
  Tap(At({0, 0}));
  EventSystem::ForwardTextInput("ééééé");
  EXPECT_EQ(field->text(), "éééé");
  field->SetText("abcdefgh");
  EXPECT_EQ(field->text(), "abcd");
}

TEST_F(InputFieldTest, EditEndsOnceByPressElsewhereOrSubmit) {
  Tap(At({0, 0}));
  EventSystem::ForwardTextInput("hello");
  Tap(At({0, -400}));  // the send button
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"hello"}));
  EventSystem::ForwardTextInput("lost");
  EXPECT_EQ(field->text(), "hello");

  Tap(At({0, 0}));
  EventSystem::ForwardKey(TextEditKey::Submit);
  EXPECT_EQ(ended.size(), 2u);
  Tap(At({0, 800}));  // empty space, no field focused: nothing more
  EXPECT_EQ(ended.size(), 2u);

  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
  field->SetInteractable(false);
  Tap(At({0, 0}));
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
