// Sliders: the value follows a press and a drag along the track, fill and handle follow the
// value, whole numbers round, and onValueChanged fires only for real changes.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Slider.h"

#include <vector>

namespace {

using namespace engine;

class SliderTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = MakeCanvas("Canvas");
    // A 600-wide track centred on the screen: x from 240 to 840 in screen pixels.
    Image& background = MakeImage(canvas.gameObject(), "Slider", {0, 0}, {600, 40});
    slider = background.gameObject().AddComponent<Slider>();
    RectTransform& fillArea = MakeRect(background.gameObject(), "Fill Area");
    fillArea.StretchToParent();
    fill = &MakeImage(fillArea.gameObject(), "Fill").rectTransform();
    fill->StretchToParent();
    RectTransform& handleArea = MakeRect(background.gameObject(), "Handle Slide Area");
    handleArea.StretchToParent();
    handle = &MakeImage(handleArea.gameObject(), "Handle", {0, 0}, {40, 60}).rectTransform();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(200.0f);
    slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
  }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
  Press({390, 960});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
  MoveTo({690, 970});  // three quarters; the height does not matter
  EXPECT_FLOAT_EQ(slider->value(), 150.0f);
  MoveTo({2000, 960});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 200.0f);
  Release({2000, 960});
  EXPECT_EQ(changes, (std::vector<float>{50.0f, 150.0f, 200.0f}));
  // The fill reaches the value and the handle sits on it.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(handle->screenRect().center().x, 840.0f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffset) {
  slider->SetValue(100.0f);  // handle centred at x 540
  StepFrames(1);
  Press({550, 960});  // on the handle, 10 px right of its centre
  EXPECT_FLOAT_EQ(slider->value(), 100.0f) << "grabbing the handle does not make it jump";
  MoveTo({610, 960});
  EXPECT_FLOAT_EQ(slider->value(), 120.0f);
}

TEST_F(SliderTest, WholeNumbersAndClampingAndQuietSets) {
  slider->SetWholeNumbers(true);
  slider->SetValue(12.4f);
  EXPECT_FLOAT_EQ(slider->value(), 12.0f);
  slider->SetValue(-5.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  slider->SetValue(0.3f);  // rounds to the same value: no event
  EXPECT_EQ(changes, (std::vector<float>{12.0f, 0.0f}));
  slider->SetValueWithoutNotify(80.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
  EXPECT_EQ(changes.size(), 2u);
  // A smaller maximum pulls the value in, and says so.
  slider->SetMaxValue(50.0f);
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
  EXPECT_EQ(changes.back(), 50.0f);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresThePointer) {
  slider->SetInteractable(false);
  Press({390, 960});
  MoveTo({690, 960});
  Release({690, 960});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
