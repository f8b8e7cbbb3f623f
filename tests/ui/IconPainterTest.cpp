// The painter under every drawn icon: where the icon's coordinates land in the texture, how
// supersampling turns an edge into partial coverage, straight alpha, and the distance helpers the
// shapes are built from.

#include "tests/content/art/ArtTestSupport.h"

#include "ui/IconPainter.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Qivo::art::PaintIcon;
using test::IconPixels;

constexpr glm::vec3 kRed{1.0f, 0.0f, 0.0f};

TEST(IconPainterTest, TheIconsYRunsUpAndItsUnitSquareSitsInsideAPixelOfMargin) {
  constexpr int kSize = 8;
  const IconPixels quadrant(
      PaintIcon(kSize, kRed, [](glm::vec2 p) { return glm::vec4(kRed, p.x < 0.0f && p.y > 0.0f); }),
      kSize);
  EXPECT_EQ(quadrant.At(1, 1).w, 1.0f) << "upper left";
  EXPECT_EQ(quadrant.At(6, 1).w, 0.0f) << "upper right";
  EXPECT_EQ(quadrant.At(1, 6).w, 0.0f) << "lower left";
  EXPECT_EQ(quadrant.At(6, 6).w, 0.0f) << "lower right";

  // Opaque only inside the square from -1 to 1: exactly the pixels inside the border.
  const IconPixels inner(PaintIcon(kSize, kRed,
                                   [](glm::vec2 p) {
                                     return glm::vec4(
                                         kRed, std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f);
                                   }),
                         kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      EXPECT_EQ(inner.At(x, y).w, border ? 0.0f : 1.0f) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(IconPainterTest, AnEdgeThroughAPixelGivesPartialCoverageInStraightAlpha) {
  constexpr int kSize = 16;
  constexpr float kPixel = 1.0f / (kSize / 2.0f - 1.0f);  // one pixel in the icon's units
  // Opaque red left of a line half way through the column right of the middle.
  const IconPixels half(PaintIcon(kSize, glm::vec3(0.0f),
                                  [](glm::vec2 p) { return glm::vec4(kRed, p.x < 0.5f * kPixel); }),
                        kSize);
  const glm::vec4 edge = half.At(kSize / 2, 3);
  EXPECT_NEAR(edge.w, 0.5f, 1.5f / 255.0f);
  EXPECT_EQ(edge.x, 1.0f) << "the colour is not darkened by its coverage";
  EXPECT_EQ(half.At(kSize / 2 - 1, 3).w, 1.0f);
  EXPECT_EQ(half.At(kSize / 2 + 1, 3).w, 0.0f);

  // A translucent shade keeps its colour and its opacity as given.
  const IconPixels tinted(
      PaintIcon(4, glm::vec3(0.0f), [](glm::vec2) { return glm::vec4(0.2f, 0.4f, 0.6f, 0.5f); }),
      4);
  const glm::vec4 c = tinted.At(2, 2);
  EXPECT_NEAR(c.x, 0.2f, 0.5f / 255.0f);
  EXPECT_NEAR(c.y, 0.4f, 0.5f / 255.0f);
  EXPECT_NEAR(c.z, 0.6f, 0.5f / 255.0f);
  EXPECT_NEAR(c.w, 0.5f, 1.5f / 255.0f);
}

TEST(IconPainterTest, ClearPixelsTakeTheClearColour) {
  const glm::vec3 rim(0.2f, 0.4f, 0.6f);
  const IconPixels clear(
      PaintIcon(4, rim, [](glm::vec2) { return glm::vec4(1.0f, 1.0f, 1.0f, 0.0f); }), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(clear.At(x, y), glm::vec4(51, 102, 153, 0) / 255.0f) << x << ", " << y;
    }
  }
}

struct DistanceCase {
  glm::vec2 p;
  float expected;
};

TEST(IconPainterTest, PolygonDistanceIsSignedAndIgnoresTheWinding) {
  const std::array<glm::vec2, 4> square{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  const std::array<glm::vec2, 4> clockwise{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
  const DistanceCase cases[] = {
      {{0.0f, 0.0f}, -1.0f}, {{0.0f, 0.5f}, -0.5f}, {{0.9f, -0.2f}, -0.1f},
      {{2.0f, 0.0f}, 1.0f},  {{0.0f, -1.5f}, 0.5f}, {{2.0f, 2.0f}, std::sqrt(2.0f)},
      {{-1.0f, 0.3f}, 0.0f},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_NEAR(Qivo::art::PolygonDistance(c.p, square), c.expected, 1e-5f)
        << c.p.x << ", " << c.p.y;
    EXPECT_NEAR(Qivo::art::PolygonDistance(c.p, clockwise), c.expected, 1e-5f)
        << c.p.x << ", " << c.p.y;
  }
  // A triangle, where inside and outside are not just the axis-aligned box.
  const std::array<glm::vec2, 3> triangle{{{0, 0}, {2, 0}, {0, 2}}};
  EXPECT_LT(Qivo::art::PolygonDistance({0.5f, 0.5f}, triangle), 0.0f);
  EXPECT_NEAR(Qivo::art::PolygonDistance({1.5f, 1.5f}, triangle), std::sqrt(0.5f), 1e-5f);
}

TEST(IconPainterTest, SegmentAndStarDistances) {
  const DistanceCase segment[] = {
      {{0.5f, 1.0f}, 1.0f}, {{-1.0f, 0.0f}, 1.0f}, {{4.0f, 4.0f}, 5.0f}, {{0.25f, 0.0f}, 0.0f}};
  for (const DistanceCase& c : segment)
    EXPECT_NEAR(Qivo::art::SegmentDistance(c.p, {0, 0}, {1, 0}), c.expected, 1e-5f)
        << c.p.x << ", " << c.p.y;

  // A star of radius 1 with a point straight up: the tips lie on its edge, the middle inside,
  // the gaps between the points outside.
  EXPECT_LT(Qivo::art::StarDistance({0.0f, 0.0f}, 1.0f, 0.5f), -0.3f);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2.0f * 3.14159265f / 5.0f;
    const glm::vec2 tip(std::sin(a), std::cos(a));
    EXPECT_NEAR(Qivo::art::StarDistance(tip, 1.0f, 0.5f), 0.0f, 1e-4f) << "tip " << i;
    EXPECT_NEAR(Qivo::art::StarDistance(tip * 1.5f, 1.0f, 0.5f), 0.5f, 1e-4f) << "tip " << i;
    const glm::vec2 gap(std::sin(a + 0.6283185f), std::cos(a + 0.6283185f));
    EXPECT_GT(Qivo::art::StarDistance(gap * 0.8f, 1.0f, 0.5f), 0.1f) << "after tip " << i;
  }
}

}  // namespace
