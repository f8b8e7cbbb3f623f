// UI text: sizes measured headless with the game's face, wrapping at the rect, best fit, and
// the texture rasterised only when what is shown changes.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/render/ScreenBatch.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace {

using namespace engine;

// Lays out and draws UI text headless, then checks the raster count, the placed quad and the
// fitted font size. Each fixture test changes the text, calls Draw() and reads the results
// afterwards, since the batch and the rendered texture reflect the latest draw. The wrapping
// helpers are tested without the fixture, straight on a font, with widths measured from that same
// font so that no glyph size is hard-coded.
class TextTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Skipping here returns before canvas and text are set; the test body then does not run, so
    // the null pointers are never used.
    if (!UiFont(40, true)) GTEST_SKIP() << "no DejaVu Sans font installed";
    canvas = &MakeCanvas("Canvas");
    text = MakeRect(canvas->gameObject(), "Score", {0, 0}, {400, 100})
               .gameObject()
               .AddComponent<Text>();
    text->SetFontSize(40);
  }
  void Draw() {
    batch.Reset(1080, 1920);
    events().DrawUi(batch, false);
  }

  Canvas* canvas = nullptr;
  Text* text = nullptr;
  ScreenBatch batch;
};

TEST_F(TextTest, RasterisesOnlyWhenWhatIsShownChanges) {
  text->SetText("123");
  Draw();
  Draw();
  Draw();
  EXPECT_EQ(text->renderCount(), 1);
  text->SetText("123");
  Draw();
  EXPECT_EQ(text->renderCount(), 1) << "the same string again is no change";
  text->SetText("124");
  Draw();
  EXPECT_EQ(text->renderCount(), 2);
  text->SetColor({1, 0, 0, 1});
  text->SetAlignment(TextAnchor::LowerLeft);  // same left alignment of the lines
  Draw();
  EXPECT_EQ(text->renderCount(), 2) << "colour and vertical placement do not need a raster";
  // 540 / 1080 halves the canvas scale, so the unchanged string needs a third raster.
  SetScreen({540, 960});
  Draw();
  EXPECT_EQ(text->renderCount(), 3) << "half the screen scale: glyphs rendered at half size";
}

TEST_F(TextTest, MeasuresAndPlacesTheBlockInItsRect) {
  text->SetText("LEVEL 1");
  const float width = text->preferredWidth();
  EXPECT_GT(width, 40.0f);
  EXPECT_LT(width, 400.0f);
  text->SetText("LEVEL 12");
  EXPECT_GT(text->preferredWidth(), width);
  text->SetAlignment(TextAnchor::MiddleCenter);
  Draw();
  ASSERT_EQ(batch.quadCount(), 1u);
  const auto& v = batch.vertices();
  const float drawnWidth = v[1].position.x - v[0].position.x;
  // The 400 x 100 rect is centred on 1080 x 1920, so it spans x 340..740 and y 910..1010. Centred
  // text has its middle at 540; upper-right text ends at 740 and 1010.
  EXPECT_NEAR((v[0].position.x + v[1].position.x) * 0.5f, 540.0f, 1.0f);
  EXPECT_NEAR(drawnWidth, static_cast<float>(text->renderedTexture()->width()), 0.01f);
  text->SetAlignment(TextAnchor::UpperRight);
  Draw();
  EXPECT_NEAR(batch.vertices()[1].position.x, 740.0f, 1.0f);
  EXPECT_NEAR(batch.vertices()[2].position.y, 1010.0f, 1.0f);
}

TEST_F(TextTest, WrapsAtTheRectWidthAndBestFitShrinksToFit) {
  text->SetText("Collect all x2 and watch the coins fly");
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  const float oneLine = text->preferredHeight();
  EXPECT_GT(text->preferredWidth(), 400.0f) << "one line is wider than the box";
  text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  const float wrapped = text->preferredHeight();
  EXPECT_GE(wrapped, oneLine * 2.0f);
  text->rectTransform().SetSizeDelta({200, 100});
  EXPECT_GT(text->preferredHeight(), wrapped) << "a narrower box needs more lines";

  text->SetResizeTextForBestFit(true);
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 80;
  Draw();
  // Read after Draw(), with the font size still 40 and the allowed range 8..80.
  const int fitted = text->shownFontSize();
  EXPECT_LT(fitted, 40);
  EXPECT_GE(fitted, 8);
  ASSERT_NE(text->renderedTexture(), nullptr);
  EXPECT_LE(text->renderedTexture()->height(), 100);
  EXPECT_LE(text->renderedTexture()->width(), 200);
  text->SetText("x2");
  Draw();
  EXPECT_GT(text->shownFontSize(), fitted) << "a short text grows back";
}

TEST(TextLayoutTest, WrapBreaksAtSpacesAndInsideLongWords) {
  const std::shared_ptr<Font> font = UiFont(20, true);
  if (!font) GTEST_SKIP() << "no DejaVu Sans font installed";
  // The limit is exactly as wide as "abc def", so a line that just fits must stay whole; the space
  // at the break is dropped.
  const int width = font->Measure("abc def").x;
  EXPECT_EQ(WrapText(*font, "abc def ghi", width), "abc def\nghi");
  EXPECT_EQ(WrapText(*font, "one\ntwo", 1000), "one\ntwo");
  const std::string cut = WrapText(*font, "abcdefghijklmnop", font->Measure("abcd").x);
  EXPECT_EQ(cut.substr(0, 5), "abcd\n");
  // The é takes two bytes in UTF-8: four characters in five bytes, and stepping either way between
  // offsets 3 and 5 crosses it whole.
  EXPECT_EQ(CharacterCount("café"), 4u);
  EXPECT_EQ(PreviousCharacter("café", 5), 3u);
  EXPECT_EQ(NextCharacter("café", 3), 5u);
}

}  // namespace
