// The sunburst behind a reward: white, twelve rays with one straight up, fading out towards the
// edge from a solid middle.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/SunburstSprite.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using test::IconPixels;

constexpr int kSize = 128;

// The point `radius` from the middle, `turns` of a full turn clockwise from straight up.
glm::vec2 Polar(float turns, float radius) {
  const float a = turns * 2.0f * std::numbers::pi_v<float>;
  return radius * glm::vec2(std::sin(a), std::cos(a));
}

class SunburstSpriteTest : public ::testing::Test {
 protected:
  IconPixels burst{Qivo::DrawSunburstPixels(kSize), kSize};
};

TEST_F(SunburstSpriteTest, TwelveWhiteRaysOneStraightUp) {
  ASSERT_EQ(Qivo::kSunburstRays, 12);
  // Walk once round a circle and count where a ray begins.
  constexpr int kSteps = 720;
  int rays = 0;
  bool wasOnRay = burst.AtIcon(Polar(-1.0f / kSteps, 0.55f)).w > 0.2f;
  for (int i = 0; i < kSteps; ++i) {
    const bool onRay = burst.AtIcon(Polar(static_cast<float>(i) / kSteps, 0.55f)).w > 0.2f;
    if (onRay && !wasOnRay) ++rays;
    wasOnRay = onRay;
  }
  EXPECT_EQ(rays, Qivo::kSunburstRays);
  EXPECT_GT(burst.AtIcon(Polar(0.0f, 0.55f)).w, 0.3f) << "a ray straight up";
  EXPECT_EQ(burst.AtIcon(Polar(0.5f / Qivo::kSunburstRays, 0.55f)).w, 0.0f) << "then a gap";
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      ASSERT_EQ(IconPixels::Brightness(burst.At(x, y)), 3.0f) << "at (" << x << ", " << y << ")";
}

TEST_F(SunburstSpriteTest, RaysFadeOutFromASolidMiddle) {
  EXPECT_GT(burst.AtIcon({0.0f, 0.0f}).w, 0.95f);
  EXPECT_GT(burst.AtIcon(Polar(0.5f / Qivo::kSunburstRays, 0.05f)).w, 0.8f)
      << "the hub covers the point where the rays meet";
  float previous = 1.0f;
  for (const float r : {0.2f, 0.4f, 0.6f, 0.8f}) {
    const float a = burst.AtIcon(Polar(0.0f, r)).w;
    EXPECT_LT(a, previous) << "weaker at " << r;
    EXPECT_GT(a, 0.0f) << "still there at " << r;
    previous = a;
  }
  EXPECT_LT(burst.AtIcon(Polar(0.0f, 0.96f)).w, 0.03f) << "gone by the edge, so turning it "
                                                          "never shows a corner";
}

}  // namespace
