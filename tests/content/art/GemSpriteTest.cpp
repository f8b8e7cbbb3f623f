// The gem, the game's currency icon: turquoise-green to cyan, a lighter crown over a darker
// pavilion, a dark outline, lit and glinting on the upper left, and nothing outside its outline.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/GemSprite.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

namespace {

using test::IconPixels;

constexpr int kSize = 64;  // the size it must read at

class GemSpriteTest : public ::testing::Test {
 protected:
  IconPixels gem{Qivo::DrawGemPixels(kSize), kSize};
};

TEST_F(GemSpriteTest, ABrightTurquoiseToCyanStone) {
  const glm::vec4 centre = gem.AtIcon({0.0f, 0.0f});
  EXPECT_EQ(centre.w, 1.0f);
  EXPECT_GT(centre.y, 0.5f);
  EXPECT_GT(centre.z, 0.5f);
  EXPECT_LT(centre.x, 0.3f) << "cyan-green, with little red";
  EXPECT_GT(IconPixels::Brightness(centre), 1.2f) << "bright, not a murky teal";

  // The crown on top is lighter and greener than the pavilion below it.
  const glm::vec4 crown = gem.AtIcon({0.0f, 0.5f});
  const glm::vec4 pavilion = gem.AtIcon({0.0f, -0.3f});
  EXPECT_GT(IconPixels::Brightness(crown), IconPixels::Brightness(pavilion) + 0.3f);
  EXPECT_GT(crown.y - crown.z, pavilion.y - pavilion.z + 0.1f);
}

TEST_F(GemSpriteTest, LitAndGlintingOnTheUpperLeft) {
  // Mirror points: the facets turned to the upper left are the bright ones, on the crown and on
  // the pavilion.
  EXPECT_GT(IconPixels::Brightness(gem.AtIcon({-0.66f, 0.40f})),
            IconPixels::Brightness(gem.AtIcon({0.66f, 0.40f})) + 0.2f);
  EXPECT_GT(IconPixels::Brightness(gem.AtIcon({-0.45f, 0.10f})),
            IconPixels::Brightness(gem.AtIcon({0.45f, 0.10f})) + 0.3f);
  const glm::vec4 glint = gem.AtIcon({-0.47f, 0.50f});
  EXPECT_GT(glint.x, 0.85f);
  EXPECT_GT(glint.y, 0.85f);
  EXPECT_GT(glint.z, 0.85f) << "white";
  EXPECT_LT(gem.AtIcon({0.47f, 0.50f}).x, 0.7f) << "the glint is on one side only";
}

TEST_F(GemSpriteTest, ADarkOutlineAndNothingOutsideIt) {
  const float body = IconPixels::Brightness(gem.AtIcon({0.0f, 0.0f}));
  // The middle of the table's edge, the girdle's left point and the tip of the pavilion.
  for (const glm::vec2 p :
       {glm::vec2(0.0f, 0.76f), glm::vec2(-0.93f, 0.34f), glm::vec2(0.0f, -0.82f)}) {
    const glm::vec4 c = gem.AtIcon(p);
    EXPECT_EQ(c.w, 1.0f) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_LT(IconPixels::Brightness(c), body * 0.5f) << "at (" << p.x << ", " << p.y << ")";
  }
  // Above the table, beside the crown and beside the pavilion's slopes.
  for (const glm::vec2 p :
       {glm::vec2(0.0f, 0.90f), glm::vec2(-0.90f, 0.70f), glm::vec2(0.90f, 0.70f),
        glm::vec2(-0.85f, -0.50f), glm::vec2(0.85f, -0.50f), glm::vec2(0.0f, -0.95f)}) {
    EXPECT_EQ(gem.AtIcon(p).w, 0.0f) << "at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(GemSpriteTest, ClearPixelsCarryTheOutlineColourSoFilteredEdgesDoNotFringe) {
  const glm::vec4 outline = gem.AtIcon({0.0f, 0.76f});
  const glm::vec4 clear = gem.At(0, 0);
  ASSERT_EQ(clear.w, 0.0f);
  EXPECT_NEAR(clear.x, outline.x, 1.0f / 255.0f);
  EXPECT_NEAR(clear.y, outline.y, 1.0f / 255.0f);
  EXPECT_NEAR(clear.z, outline.z, 1.0f / 255.0f);
  // A half-covered pixel of the edge keeps that colour instead of being darkened by its
  // coverage (straight alpha).
  int halfCovered = 0;
  for (int x = 0; x < kSize; ++x) {
    const glm::vec4 c = gem.At(x, gem.PixelOf({0.0f, 0.76f}).y - 1);
    if (c.w > 0.1f && c.w < 0.9f) {
      ++halfCovered;
      EXPECT_NEAR(IconPixels::Brightness(c), IconPixels::Brightness(outline), 0.05f) << x;
    }
  }
  EXPECT_GT(halfCovered, kSize / 4) << "the table's edge runs through this row";
}

}  // namespace
