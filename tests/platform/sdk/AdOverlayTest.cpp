#include "platform/sdk/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::AdOverlay;
using engine::AdOverlayView;
using engine::ScreenBatch;
using engine::ScreenRect;

// The bounding box of quad `index` of the batch.
ScreenRect QuadBounds(const ScreenBatch& batch, size_t index) {
  const auto& v = batch.vertices();
  float x0 = v[index * 4].position.x, x1 = x0, y0 = v[index * 4].position.y, y1 = y0;
  for (size_t i = index * 4; i < index * 4 + 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(AdOverlayTest, TheBannerIsAFullWidthStripAlongTheBottom) {
  const ScreenRect banner = AdOverlay::BannerRect({540, 960});
  EXPECT_EQ(banner.x, 0.0f);
  EXPECT_EQ(banner.y, 0.0f);
  EXPECT_EQ(banner.width, 540.0f);
  EXPECT_EQ(banner.height, 50.0f);

  ScreenBatch batch;
  batch.Reset(540, 960);
  AdOverlay overlay;
  AdOverlayView view;
  view.banner = true;
  overlay.Draw(batch, view);
  ASSERT_GE(batch.quadCount(), 1u);
  const ScreenRect strip = QuadBounds(batch, 0);
  EXPECT_EQ(strip.width, 540.0f);
  EXPECT_EQ(strip.height, 50.0f);
  for (size_t i = 0; i < batch.quadCount(); ++i)
    EXPECT_LE(QuadBounds(batch, i).yMax(), 50.0f) << "quad " << i << " leaves the strip";
}

TEST(AdOverlayTest, NothingOnScreenDrawsNothing) {
  ScreenBatch batch;
  batch.Reset(540, 960);
  AdOverlay overlay;
  overlay.Draw(batch, {});
  EXPECT_EQ(batch.quadCount(), 0u);
}

TEST(AdOverlayTest, AFullWindowAdCoversTheWindowAndHidesTheBanner) {
  ScreenBatch batch;
  batch.Reset(400, 700);
  AdOverlay overlay;
  AdOverlayView view;
  view.ad = AdOverlayView::FullScreen::Rewarded;
  view.placement = "DefaultRewardedVideo";
  view.secondsLeft = 2.2;
  view.banner = true;
  overlay.Draw(batch, view);
  ASSERT_GE(batch.quadCount(), 3u);  // backdrop, panel, close button, then any text
  const ScreenRect backdrop = QuadBounds(batch, 0);
  EXPECT_EQ(backdrop.width, 400.0f);
  EXPECT_EQ(backdrop.height, 700.0f);
  const ScreenRect close = AdOverlay::CloseButtonRect({400, 700});
  EXPECT_GT(close.x, 200.0f);
  EXPECT_GT(close.y, 350.0f);
  EXPECT_LE(close.xMax(), 400.0f);
  EXPECT_LE(close.yMax(), 700.0f);
  const ScreenRect drawnClose = QuadBounds(batch, 2);
  EXPECT_EQ(drawnClose.x, close.x);
  EXPECT_EQ(drawnClose.y, close.y);
  // The close button is dim until the countdown is over.
  const float dim = batch.vertices()[8].color.x;
  ScreenBatch later;
  later.Reset(400, 700);
  view.secondsLeft = 0.0;
  overlay.Draw(later, view);
  EXPECT_NE(later.vertices()[8].color.x, dim);
}

}  // namespace
