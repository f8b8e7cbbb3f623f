// The golden key: diagonal with its round bow on the upper left and its bit on the lower right,
// a hole through the bow, a dark outline and the lit edges on the upper left.

#include "tests/content/art/ArtTestSupport.h"

#include "content/art/KeySprite.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using test::IconPixels;

constexpr int kSize = 64;
// The middle of the bow's hole, in the icon's coordinates.
constexpr glm::vec2 kBow{-0.327f, 0.407f};

class KeySpriteTest : public ::testing::Test {
 protected:
  // Gold, lit or shaded, but not the brown of the outline.
  static bool Gold(glm::vec4 c) { return c.x > 0.6f && c.x > c.y && c.y > c.z + 0.3f; }

  IconPixels key{Qivo::DrawKeyPixels(kSize), kSize};
};

TEST_F(KeySpriteTest, ARoundBowWithAHoleOnTheUpperLeft) {
  EXPECT_EQ(key.AtIcon(kBow).w, 0.0f) << "the hole";
  for (const glm::vec2 d : {glm::vec2(0.08f, 0.0f), glm::vec2(-0.08f, 0.0f), glm::vec2(0.0f, 0.08f),
                            glm::vec2(0.0f, -0.08f)}) {
    EXPECT_EQ(key.AtIcon(kBow + d).w, 0.0f) << "the hole is round, not a slit";
  }
  // All round the hole the bow is solid gold.
  for (int i = 0; i < 8; ++i) {
    const float a = i * std::numbers::pi_v<float> / 4.0f;
    const glm::vec4 c = key.AtIcon(kBow + 0.27f * glm::vec2(std::cos(a), std::sin(a)));
    EXPECT_EQ(c.w, 1.0f) << "at " << i * 45 << " degrees";
    EXPECT_TRUE(Gold(c)) << "at " << i * 45 << " degrees: " << c.x << " " << c.y << " " << c.z;
  }
  // Through the centre from the hole lies the shaft, solid: the bow is on one side only.
  EXPECT_EQ(key.AtIcon(-kBow).w, 1.0f);
}

TEST_F(KeySpriteTest, LiesDiagonallyWithTheBitOnTheLowerRight) {
  EXPECT_EQ(key.AtIcon({0.0f, 0.0f}).w, 1.0f) << "the shaft crosses the middle";
  EXPECT_EQ(key.AtIcon({0.47f, -0.66f}).w, 1.0f) << "the bit";
  EXPECT_EQ(key.AtIcon({0.60f, 0.60f}).w, 0.0f) << "nothing on the upper right";
  EXPECT_EQ(key.AtIcon({-0.60f, -0.60f}).w, 0.0f) << "nothing on the lower left";
}

TEST_F(KeySpriteTest, ADarkOutlineAndShineOnTheLitSide) {
  const glm::vec2 upperLeft = glm::normalize(glm::vec2(-1.0f, 1.0f));
  const glm::vec2 lowerLeft = glm::normalize(glm::vec2(-1.0f, -1.0f));
  const float face = IconPixels::Brightness(key.AtIcon(kBow + 0.27f * lowerLeft));
  const glm::vec4 outline = key.AtIcon(kBow + 0.366f * upperLeft);
  EXPECT_EQ(outline.w, 1.0f);
  EXPECT_LT(IconPixels::Brightness(outline), face * 0.5f);
  // The bow's outer bevel: bright where it turns to the light, shaded where it turns away.
  EXPECT_GT(IconPixels::Brightness(key.AtIcon(kBow + 0.31f * upperLeft)),
            IconPixels::Brightness(key.AtIcon(kBow + 0.31f * lowerLeft)) + 0.5f);
}

}  // namespace
