// The confetti strip: white (so the particles' colours tint it), twice as wide as tall, with an
// edge that fades over a few pixels.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/ConfettiSprite.h"

#include <gtest/gtest.h>

namespace {

using test::IconPixels;

constexpr int kSize = 64;

TEST(ConfettiSpriteTest, AWhiteStripTwiceAsWideAsTall) {
  const IconPixels strip(Qivo::DrawConfettiPixels(kSize), kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      ASSERT_EQ(IconPixels::Brightness(strip.At(x, y)), 3.0f) << "at (" << x << ", " << y << ")";
  EXPECT_EQ(strip.AtIcon({0.0f, 0.0f}).w, 1.0f);
  int wide = 0, tall = 0;
  for (int i = 0; i < kSize; ++i) {
    if (strip.At(i, kSize / 2).w >= 0.5f) ++wide;
    if (strip.At(kSize / 2, i).w >= 0.5f) ++tall;
  }
  EXPECT_GT(tall, 0);
  EXPECT_GT(wide, tall * 1.8f);
  EXPECT_LT(wide, tall * 2.6f);
}

TEST(ConfettiSpriteTest, TheEdgeFadesOverSeveralPixels) {
  const IconPixels strip(Qivo::DrawConfettiPixels(kSize), kSize);
  int fading = 0;
  for (int x = kSize / 2; x + 1 < kSize; ++x) {
    const float a = strip.At(x, kSize / 2).w, next = strip.At(x + 1, kSize / 2).w;
    EXPECT_LE(next, a) << "the strip only fades outwards, at column " << x;
    if (a > 0.05f && a < 0.95f) ++fading;
  }
  EXPECT_GE(fading, 3) << "a soft edge, so a tumbling strip a few pixels big does not shimmer";
}

}  // namespace
