// The countdown ring: white (so the image's colour tints it), a round band of the asked thickness
// with a clear middle, and a thickness outside (0, 0.5] refused.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/RingSprite.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

using test::IconPixels;

constexpr int kSize = 64;

class RingThicknessTest : public ::testing::TestWithParam<float> {};

TEST_P(RingThicknessTest, ARoundWhiteBandOfTheAskedThickness) {
  const float thickness = GetParam();
  const IconPixels ring(Qivo::DrawRingPixels(kSize, thickness), kSize);
  // Across the middle row from the left edge: the band, then (unless the band fills the disc)
  // the clear middle.
  int band = 0;
  for (int x = 0; x < kSize / 2; ++x)
    if (ring.At(x, kSize / 2).w >= 0.5f) ++band;
  EXPECT_NEAR(band, thickness * kSize, 1.0f);
  EXPECT_EQ(ring.At(kSize / 2, kSize / 2).w, thickness < 0.5f ? 0.0f : 1.0f) << "the middle";
  // The middle of the band is solid all the way round.
  const float middleOfBand = 1.0f - thickness * kSize / (kSize - 2.0f);
  for (int i = 0; i < 36; ++i) {
    const float a = i * std::numbers::pi_v<float> / 18.0f;
    EXPECT_EQ(ring.AtIcon(middleOfBand * glm::vec2(std::cos(a), std::sin(a))).w, 1.0f)
        << "at " << i * 10 << " degrees";
  }
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      ASSERT_EQ(IconPixels::Brightness(ring.At(x, y)), 3.0f)
          << "white at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, RingThicknessTest,
                         ::testing::Values(0.08f, 0.16f, 0.3f, 0.5f));

TEST(RingSpriteTest, TheSharedRingIsTheCountdownsBand) {
  EXPECT_EQ(Qivo::RingSprite().texture->pixels(), Qivo::DrawRingPixels(256, 0.16f));
}

class RingSpriteDeathTest : public ::testing::Test {
 private:
  test::ThreadsafeDeathTests style_;
};

// A band of no width or wider than the radius is a caller's mistake; with asserts compiled out
// it is held to the nearest ring that makes sense.
TEST_F(RingSpriteDeathTest, RefusesABandOutsideNothingToTheWholeDisc) {
  std::vector<uint8_t> none{1}, negative{1}, tooWide{1};
  EXPECT_DEBUG_DEATH(none = Qivo::DrawRingPixels(kSize, 0.0f), "share of its size");
  EXPECT_DEBUG_DEATH(negative = Qivo::DrawRingPixels(kSize, -0.2f), "share of its size");
  EXPECT_DEBUG_DEATH(tooWide = Qivo::DrawRingPixels(kSize, 0.6f), "share of its size");
#ifdef NDEBUG
  for (const auto* clear : {&none, &negative}) {
    ASSERT_EQ(clear->size(), static_cast<size_t>(kSize * kSize * 4));
    for (size_t i = 3; i < clear->size(); i += 4) ASSERT_EQ((*clear)[i], 0) << "byte " << i;
  }
  EXPECT_EQ(tooWide, Qivo::DrawRingPixels(kSize, 0.5f));
#endif
}

}  // namespace
