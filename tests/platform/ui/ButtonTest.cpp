// Buttons: a click needs the press and the release on the same button, fires once, respects
// interactable, and the pressed and disabled looks go on the target graphic's tint without
// touching its colour.

#include "tests/platform/ui/UiTestSupport.h"

namespace {

using namespace engine;

class ButtonTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = MakeCanvas("Canvas");
    button = &MakeButton(canvas.gameObject(), "Play", {0, 0}, {300, 120});
    other = &MakeButton(canvas.gameObject(), "Shop", {0, 400}, {300, 120});
    button->onClick.Subscribe([this] { ++clicks; });
    other->onClick.Subscribe([this] { ++otherClicks; });
  }

  Button* button = nullptr;
  Button* other = nullptr;
  int clicks = 0;
  int otherClicks = 0;
};

TEST_F(ButtonTest, ReleaseOverTheSameButtonClicksExactlyOnce) {
  Press(At({0, 0}));
  EXPECT_EQ(clicks, 0) << "a press alone is not a click";
  MoveTo(At({100, 20}));  // still on the button
  Release(At({100, 20}));
  EXPECT_EQ(clicks, 1);
  StepFrames(5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressThenReleaseElsewhereDoesNotClick) {
  Press(At({0, 0}));
  MoveTo(At({0, 400}));
  Release(At({0, 400}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0) << "the release alone does not click the button it lands on";
  // Sliding back onto the pressed button before letting go still counts.
  Press(At({0, 0}));
  MoveTo(At({600, 0}));
  MoveTo(At({10, 0}));
  Release(At({10, 0}));
  EXPECT_EQ(clicks, 1);
  // Released on empty space: nothing.
  Press(At({0, 0}));
  Release(At({0, -500}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NonInteractableButtonDoesNotClickUntilItIsAgain) {
  button->SetInteractable(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);
  // A button hidden between press and release does not click either.
  Press(At({0, 0}));
  button->gameObject().SetActive(false);
  Release(At({0, 0}));
  button->gameObject().SetActive(true);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedAndDisabledLooksTintTheGraphicWithoutChangingItsColour) {
  Image* image = button->gameObject().GetComponent<Image>();
  ASSERT_EQ(button->targetGraphic(), image);
  image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  Press(At({0, 0}));
  AdvanceSeconds(0.2);  // past the 0.1 s cross-fade
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  EXPECT_EQ(image->color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(button->rectTransform().displayScale(), button->pressedScale);
  // Sliding off shows the normal look again while the press lasts.
  MoveTo(At({0, -500}));
  AdvanceSeconds(0.2);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->tint(), button->colors.normalColor);
  Release(At({0, -500}));

  button->SetInteractable(false);
  AdvanceSeconds(0.2);
  EXPECT_EQ(image->tint(), button->colors.disabledColor);
  EXPECT_FLOAT_EQ(button->rectTransform().displayScale(), 1.0f);
}

TEST_F(ButtonTest, ClickAtTapsWithoutThePointer) {
  EXPECT_EQ(events().ClickAt(At({0, 400})), &other->gameObject());
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(events().ClickAt(At({0, -700})), nullptr);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
