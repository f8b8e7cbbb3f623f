// Painted textures: the size at once, the pixels from the painter only when first read (the
// headless renderer never reads them), painted exactly once, and a bad painter contained.

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct PaintedTextureTest : ::testing::Test {
  std::atomic<int> calls{0};
  // A 2x2 image whose bytes are their own index, counting each painting.
  engine::Texture::Painter Counting() {
    return [this] {
      ++calls;
      std::vector<uint8_t> rgba(16);
      for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i);
      return rgba;
    };
  }
};

TEST_F(PaintedTextureTest, HasItsSizeAtOnceAndPaintsOnlyWhenThePixelsAreRead) {
  auto texture = engine::Texture::CreatePainted(2, 2, Counting(), {}, "t");
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_FALSE(texture->painted());
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(texture->pixels().size(), 16u);
  EXPECT_EQ(texture->pixels()[5], 5);
  EXPECT_TRUE(texture->painted());
  (void)texture->pixels();
  EXPECT_EQ(calls, 1);
}

TEST_F(PaintedTextureTest, ThreadsReadingAtOnceSeeOnePainting) {
  auto texture = engine::Texture::CreatePainted(2, 2, Counting());
  std::vector<std::thread> readers;
  std::atomic<int> good{0};
  for (int i = 0; i < 8; ++i)
    readers.emplace_back([&] { good += texture->pixels().size() == 16u ? 1 : 0; });
  for (auto& t : readers) t.join();
  EXPECT_EQ(good, 8);
  EXPECT_EQ(calls, 1);
}

TEST_F(PaintedTextureTest, ABlockWrittenBeforeAnyReadLandsOnThePaintedImage) {
  auto texture = engine::Texture::CreatePainted(2, 2, Counting());
  const std::vector<uint8_t> white(4, 255);
  ASSERT_TRUE(texture->SetPixels(1, 1, 1, 1, white));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(texture->pixels()[0], 0);     // painted
  EXPECT_EQ(texture->pixels()[12], 255);  // the block
}

TEST_F(PaintedTextureTest, APainterOfTheWrongSizeGivesTransparentPixelsAndALogLine) {
  std::vector<std::string> lines;
  auto previous =
      engine::SetLogSink([&](const engine::LogRecord& r) { lines.emplace_back(r.line); });
  auto texture = engine::Texture::CreatePainted(2, 2, [] { return std::vector<uint8_t>(3, 9); });
  EXPECT_EQ(texture->pixels(), std::vector<uint8_t>(16, 0));
  engine::SetLogSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("painter"), std::string::npos);
}

}  // namespace
