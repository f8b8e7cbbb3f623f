// The coin drawn in code: round and anti-aliased, gold, with a dark outline for contrast and its
// shine on the lit (upper-left) side.

#include "platform/render/Texture.h"
#include "ui/CoinSprite.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 64;

class CoinSpriteTest : public ::testing::Test {
 protected:
  // The pixel at (x, y), rows from the top, as 0..1 values.
  glm::vec4 At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  static float Brightness(glm::vec4 c) { return c.x + c.y + c.z; }

  std::vector<uint8_t> pixels = Qivo::DrawCoinPixels(kSize);
};

TEST_F(CoinSpriteTest, ARoundCoinWithSoftEdgesInsideTheTexture) {
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
  EXPECT_FLOAT_EQ(At(0, 0).w, 0.0f);
  EXPECT_FLOAT_EQ(At(kSize - 1, kSize - 1).w, 0.0f);
  EXPECT_FLOAT_EQ(At(kSize / 2, 0).w, 0.0f) << "a pixel of margin";
  EXPECT_FLOAT_EQ(At(kSize / 2, kSize / 2).w, 1.0f);
  EXPECT_FLOAT_EQ(At(kSize / 2, 3).w, 1.0f);
  int partial = 0;
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y)
      if (At(x, y).w > 0.05f && At(x, y).w < 0.95f) ++partial;
  EXPECT_GT(partial, kSize) << "the outline is anti-aliased all round";
  // Symmetric outline: the left and right edges have the same coverage.
  EXPECT_NEAR(At(1, kSize / 2).w, At(kSize - 2, kSize / 2).w, 0.02f);
}

TEST_F(CoinSpriteTest, GoldWithADarkerOutlineAndShineOnTheLitSide) {
  const glm::vec4 face = At(kSize / 2 + 10, kSize / 2 + 10);
  EXPECT_GT(face.x, 0.8f);
  EXPECT_GT(face.x, face.y);
  EXPECT_GT(face.y, face.z + 0.3f) << "gold, not yellow-white or orange-brown";
  const glm::vec4 outline = At(kSize / 2, 1);  // 0.98 of the radius
  EXPECT_LT(Brightness(outline), Brightness(face) * 0.6f);
  // Mirror points across the centre: the upper-left one catches the light.
  const int d = 13;
  EXPECT_GT(Brightness(At(kSize / 2 - d, kSize / 2 - d)),
            Brightness(At(kSize / 2 + d - 1, kSize / 2 + d - 1)) + 0.2f);
}

TEST_F(CoinSpriteTest, TheSharedSpriteIsDrawnOnce) {
  const engine::Sprite& sprite = Qivo::CoinSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite.texture->width(), 128);
  EXPECT_EQ(sprite.texture->height(), 128);
  EXPECT_EQ(Qivo::CoinSprite().texture, sprite.texture);
  EXPECT_EQ(sprite.texture->pixels(), Qivo::DrawCoinPixels(128));
}

}  // namespace
