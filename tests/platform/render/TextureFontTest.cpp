/*
 * Checks textures and fonts through the pixels and metrics they hold in memory, with no renderer
 * involved. Bad texture input yields a small usable texture and a log line, whereas a font that
 * cannot be loaded is null, so callers must test for it. LogCapture is set up before the calls
 * whose messages are counted.
 */
#include "support/LogCapture.h"

#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

TEST(TextureTest, BadSizesAndShortBuffersLogAndStayUsable) {
  test::LogCapture log;
  // A size out of range falls back to a single pixel, 4 bytes of RGBA.
  auto huge = Texture::Create(100000, 4);
  EXPECT_EQ(huge->width(), 1);
  EXPECT_EQ(huge->pixels().size(), 4u);
  // A 4x4 image needs 64 bytes, so 10 are refused and the same one-pixel fallback results.
  const std::vector<uint8_t> shortBuffer(10, 255);
  auto clipped = Texture::Create(4, 4, shortBuffer);
  EXPECT_EQ(clipped->width(), 1);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(log.Contains("out of range"));
  EXPECT_TRUE(log.Contains("do not make a 4x4 RGBA image"));
}

TEST(TextureTest, BlockWritesLandTopLeftFirstAndBumpTheVersion) {
  auto atlas = Texture::Create(4, 4);
  const uint32_t before = atlas->version();
  const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};  // a 2x1 block
  ASSERT_TRUE(atlas->SetPixels(1, 3, 2, 1, red));
  EXPECT_GT(atlas->version(), before);
  const auto& px = atlas->pixels();
  EXPECT_EQ(px[(3 * 4 + 1) * 4], 255);  // row 3 (the bottom row), column 1
  EXPECT_EQ(px[(3 * 4 + 2) * 4], 255);
  EXPECT_EQ(px[(3 * 4 + 3) * 4], 0);
  test::LogCapture log;
  // Column 3 plus a width of 2 reaches 5 in a texture 4 wide; the write is refused with false, not
  // cut to fit.
  EXPECT_FALSE(atlas->SetPixels(3, 3, 2, 1, red));
  EXPECT_TRUE(log.Contains("does not fit"));
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LogCapture quiet;
    // Null when the font is missing, which skips the test; the capture keeps the load's log line
    // out of the output.
    font = Font::Default(32);
    if (!font) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
  }
  std::shared_ptr<Font> font;
};

TEST_F(FontTest, RendersWhiteInkWithCoverageInAlpha) {
  EXPECT_EQ(Font::Default(32), font) << "one shared face per size";
  const TextBitmap bitmap = font->Render("x10");
  ASSERT_GT(bitmap.width, 0);
  ASSERT_EQ(bitmap.rgba.size(), static_cast<size_t>(bitmap.width) * bitmap.height * 4);
  int ink = 0;
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    EXPECT_EQ(bitmap.rgba[i], 255);
    ink += bitmap.rgba[i + 3] > 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(font->Measure("x10").x, bitmap.width);
  EXPECT_TRUE(font->Render("").rgba.empty());
}

TEST_F(FontTest, LinesStackAndGlyphsHaveMetrics) {
  const glm::ivec2 one = font->Measure("x10");
  const glm::ivec2 two = font->Measure("x10\nx5");
  // The width is that of the widest line, and "x5" is narrower than "x10".
  EXPECT_EQ(two.x, one.x);
  EXPECT_EQ(two.y, 2 * font->lineHeight());
  EXPECT_GT(font->Render("x10\nx5").height, font->Render("x10").height);
  GlyphMetrics m;
  ASSERT_TRUE(font->Metrics(U'x', m));
  EXPECT_GT(m.advance, 0);
  EXPECT_GT(font->RenderGlyph(U'x').width, 0);
}

TEST(FontLoadTest, MissingFileIsNullAndOneErrorLine) {
  test::LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("cannot open the font /nonexistent/font.ttf"));
}

}  // namespace
