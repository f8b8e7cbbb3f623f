// The gold star: five rounded points with gaps between them, a dark outline and each point's
// upper-left half lit.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/StarSprite.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using test::IconPixels;

constexpr int kSize = 64;
// The star sits a little low so that its lower points reach as far as its top one.
constexpr glm::vec2 kCentre{0.0f, -0.082f};

// The point `radius` from the star's centre, `turns` of a full turn clockwise from straight up.
glm::vec2 Polar(float turns, float radius) {
  const float a = turns * 2.0f * std::numbers::pi_v<float>;
  return kCentre + radius * glm::vec2(std::sin(a), std::cos(a));
}

class StarSpriteTest : public ::testing::Test {
 protected:
  IconPixels star{Qivo::DrawStarPixels(kSize), kSize};
};

TEST_F(StarSpriteTest, FivePointsWithGapsBetween) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(star.AtIcon(Polar(i / 5.0f, 0.70f)).w, 1.0f) << "point " << i;
    EXPECT_EQ(star.AtIcon(Polar((i + 0.5f) / 5.0f, 0.75f)).w, 0.0f) << "after point " << i;
  }
  // The points are rounded: just below the top of the top point the star is already as wide as
  // a sharp point would only be much further down.
  EXPECT_EQ(star.AtIcon(Polar(0.0f, 0.93f) + glm::vec2(0.07f, 0.0f)).w, 1.0f);
  EXPECT_EQ(star.AtIcon(Polar(0.0f, 0.93f) - glm::vec2(0.07f, 0.0f)).w, 1.0f);
}

TEST_F(StarSpriteTest, GoldInsideADarkOutline) {
  const glm::vec4 centre = star.AtIcon(kCentre);
  EXPECT_GT(centre.x, 0.85f);
  EXPECT_GT(centre.x, centre.y);
  EXPECT_GT(centre.y, centre.z + 0.3f) << "gold, not yellow-white or brown";
  const glm::vec4 tip = star.AtIcon({0.0f, 0.87f});
  EXPECT_EQ(tip.w, 1.0f);
  EXPECT_LT(IconPixels::Brightness(tip), IconPixels::Brightness(centre) * 0.6f);
}

TEST_F(StarSpriteTest, EachPointIsLitOnItsUpperLeftHalf) {
  // The top point's two halves, and the left point's upper and lower halves.
  EXPECT_GT(IconPixels::Brightness(star.AtIcon({-0.07f, 0.50f})),
            IconPixels::Brightness(star.AtIcon({0.07f, 0.50f})) + 0.15f);
  EXPECT_GT(
      IconPixels::Brightness(star.AtIcon(Polar(0.8f, 0.55f) + glm::vec2(0.0f, 0.05f))),
      IconPixels::Brightness(star.AtIcon(Polar(0.8f, 0.55f) - glm::vec2(0.0f, 0.05f))) + 0.15f);
}

}  // namespace
