// The glow behind the win popup's title: white, opaque in the middle, fading smoothly and
// steadily to nothing before the square's edge.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/GlowSprite.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::IconPixels;

constexpr int kSize = 64;

class GlowSpriteTest : public ::testing::Test {
 protected:
  IconPixels glow{Qivo::DrawGlowPixels(kSize), kSize};
};

TEST_F(GlowSpriteTest, WhiteAndFullAtTheMiddle) {
  EXPECT_GT(glow.AtIcon({0.0f, 0.0f}).w, 0.95f);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      ASSERT_EQ(IconPixels::Brightness(glow.At(x, y)), 3.0f) << "at (" << x << ", " << y << ")";
}

TEST_F(GlowSpriteTest, FadesSmoothlyToNothingAtTheEdge) {
  // Outwards along a row and along a diagonal the glow only weakens, and never by a visible step.
  for (const glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(1, 1)}) {
    for (int i = 0; kSize / 2 + (i + 1) * step.x < kSize; ++i) {
      const glm::ivec2 at = glm::ivec2(kSize / 2) + i * step, next = at + step;
      const float a = glow.At(at.x, at.y).w, b = glow.At(next.x, next.y).w;
      EXPECT_LE(b, a) << "from (" << at.x << ", " << at.y << ")";
      EXPECT_LT(a - b, 0.1f) << "from (" << at.x << ", " << at.y << ")";
    }
  }
  EXPECT_LT(glow.AtIcon({0.9f, 0.0f}).w, 0.05f) << "nearly gone before the edge";
  // Outside the circle that fits the square, nothing at all: no square shows when scaled up.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const glm::vec2 p((x + 0.5f - kSize / 2.0f) / (kSize / 2.0f - 1.0f),
                        (kSize / 2.0f - y - 0.5f) / (kSize / 2.0f - 1.0f));
      if (glm::length(p) > 1.03f) {
        ASSERT_EQ(glow.At(x, y).w, 0.0f) << x << ", " << y;
      }
    }
  }
}

}  // namespace
