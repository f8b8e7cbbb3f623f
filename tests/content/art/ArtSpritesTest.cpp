// What every icon drawn in code shares: a square of RGBA pixels with a clear border, anti-aliased
// edges, the same pixels on every draw, one cached texture per process, and bad sizes refused.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/ConfettiSprite.h"
#include "content/art/GemSprite.h"
#include "content/art/GlowSprite.h"
#include "content/art/KeySprite.h"
#include "content/art/RingSprite.h"
#include "content/art/StarSprite.h"
#include "content/art/SunburstSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using DrawFn = std::vector<uint8_t> (*)(int);
using SpriteFn = const engine::Sprite& (*)();

std::vector<uint8_t> DrawCountdownRing(int size) {
  return Qivo::DrawRingPixels(size, 0.16f);
}

struct ArtCase {
  const char* name;
  DrawFn draw;
  SpriteFn sprite;
  int cachedSize;
  bool mirrorSymmetric;  // the same coverage on the left and the right
};

const ArtCase kArt[] = {
    {"Gem", Qivo::DrawGemPixels, Qivo::GemSprite, 128, true},
    {"Key", Qivo::DrawKeyPixels, Qivo::KeySprite, 128, false},
    {"Star", Qivo::DrawStarPixels, Qivo::StarSprite, 128, true},
    {"Confetti", Qivo::DrawConfettiPixels, Qivo::ConfettiSprite, 64, true},
    {"Ring", DrawCountdownRing, Qivo::RingSprite, 256, true},
    {"Glow", Qivo::DrawGlowPixels, Qivo::GlowSprite, 256, true},
    {"Sunburst", Qivo::DrawSunburstPixels, Qivo::SunburstSprite, 256, true},
};

void PrintTo(const ArtCase& art, std::ostream* out) {
  *out << art.name;
}

std::string CaseName(const ::testing::TestParamInfo<ArtCase>& info) {
  return info.param.name;
}

constexpr int kSize = 64;

class ArtSpritesTest : public ::testing::TestWithParam<ArtCase> {};

TEST_P(ArtSpritesTest, FillsTheSquareInsideAClearBorderWithSoftEdges) {
  const test::IconPixels icon(GetParam().draw(kSize), kSize);
  ASSERT_EQ(icon.bytes().size(), static_cast<size_t>(kSize * kSize * 4));
  // The pixel of margin all round keeps filtered edges from bleeding past the quad.
  for (int i = 0; i < kSize; ++i) {
    EXPECT_EQ(icon.At(i, 0).w, 0.0f) << "top row, column " << i;
    EXPECT_EQ(icon.At(i, kSize - 1).w, 0.0f) << "bottom row, column " << i;
    EXPECT_EQ(icon.At(0, i).w, 0.0f) << "left column, row " << i;
    EXPECT_EQ(icon.At(kSize - 1, i).w, 0.0f) << "right column, row " << i;
  }
  int partial = 0;
  float strongest = 0.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float a = icon.At(x, y).w;
      strongest = std::max(strongest, a);
      if (a > 0.05f && a < 0.95f) ++partial;
    }
  }
  // Glows peak between the middle four pixels, so even they fall just short of full.
  EXPECT_GT(strongest, 0.98f) << "somewhere the icon is opaque";
  EXPECT_GT(partial, kSize / 2) << "the edges are anti-aliased, not stair-stepped";
}

TEST_P(ArtSpritesTest, DrawsTheSamePixelsEveryTimeAndAtAnySize) {
  const std::vector<uint8_t> first = GetParam().draw(kSize);
  EXPECT_EQ(GetParam().draw(kSize), first);
  EXPECT_EQ(GetParam().draw(33).size(), static_cast<size_t>(33 * 33 * 4));
  // The smallest sizes still give a whole buffer rather than reading or writing out of it.
  EXPECT_EQ(GetParam().draw(1).size(), 4u);
  EXPECT_EQ(GetParam().draw(2).size(), 16u);
}

TEST(ArtSpritesSymmetryTest, SymmetricShapesAreCentredLeftToRight) {
  for (const ArtCase& art : kArt) {
    if (!art.mirrorSymmetric) continue;  // the key lies diagonally on purpose
    SCOPED_TRACE(art.name);
    const test::IconPixels icon(art.draw(kSize), kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize / 2; ++x) {
        ASSERT_NEAR(icon.At(x, y).w, icon.At(kSize - 1 - x, y).w, 2.5f / 255.0f)
            << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_P(ArtSpritesTest, TheSharedSpriteIsDrawnOnce) {
  const ArtCase& art = GetParam();
  const engine::Sprite& sprite = art.sprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite.texture->width(), art.cachedSize);
  EXPECT_EQ(sprite.texture->height(), art.cachedSize);
  EXPECT_EQ(art.sprite().texture, sprite.texture) << "one texture shared by every image";
  EXPECT_EQ(sprite.texture->pixels(), art.draw(art.cachedSize));
  EXPECT_FALSE(sprite.name.empty()) << "named, so it can be told apart in traces";
}

INSTANTIATE_TEST_SUITE_P(Icons, ArtSpritesTest, ::testing::ValuesIn(kArt), CaseName);

// A size below one pixel is a caller's mistake: it asserts, and with asserts compiled out the
// drawing gives back no pixels instead of a buffer sized by a negative number.
class ArtSpritesDeathTest : public ::testing::TestWithParam<ArtCase> {
 private:
  test::ThreadsafeDeathTests style_;
};

TEST_P(ArtSpritesDeathTest, RefusesSizesBelowOnePixel) {
  for (const int size : {0, -1, -64}) {
    std::vector<uint8_t> pixels{1, 2, 3};
    EXPECT_DEBUG_DEATH(pixels = GetParam().draw(size), "at least one pixel") << "size " << size;
#ifdef NDEBUG
    EXPECT_TRUE(pixels.empty()) << "size " << size;
#endif
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, ArtSpritesDeathTest, ::testing::ValuesIn(kArt), CaseName);

}  // namespace
