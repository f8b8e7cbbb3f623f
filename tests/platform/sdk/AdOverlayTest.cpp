/*
 * Tests how placeholder ads are drawn, first by calling the overlay directly on a screen batch and
 * then through a whole world with a network and a render system. The direct tests read quads back
 * by position in the batch, so they depend on the drawing order: backdrop, panel, close button,
 * then text. The last test swaps in a renderer that records what it is handed, to show that ads
 * appear only when pixels are drawn, lie above the game's own pass and end at the same time either
 * way.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/TestMediationNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdOverlay;
using engine::AdOverlayView;
using engine::ScreenBatch;
using engine::ScreenRect;

// The bounding box of quad `index` of the batch.
ScreenRect QuadBounds(const ScreenBatch& batch, size_t index) {
  // Each quad owns four consecutive vertices, so quad 2 is vertices 8 to 11. Taking the minimum
  // and maximum of the four makes the result independent of the corner order. The index must be
  // below the batch's quad count, as nothing here checks it.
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
  // The y axis points up, so y = 0 with a height of 50 is the bottom edge of a 960 high window.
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
  // Quad 0 is the strip itself; whatever follows it is checked only for staying below its top
  // edge.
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
  // A default view has neither a banner nor a full-window ad.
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
  // The banner is asked for as well, yet quad 0 must still be the full-window backdrop.
  view.banner = true;
  overlay.Draw(batch, view);
  ASSERT_GE(batch.quadCount(), 3u);  // backdrop, panel, close button, then any text
  const ScreenRect backdrop = QuadBounds(batch, 0);
  EXPECT_EQ(backdrop.width, 400.0f);
  EXPECT_EQ(backdrop.height, 700.0f);
  const ScreenRect close = AdOverlay::CloseButtonRect({400, 700});
  // In a 400 by 700 window, x above 200 and y above 350 put the button in the upper right quarter.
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
  // Only the countdown changes between the two draws. The fresh batch keeps the close button at
  // quad 2, so vertex 8 is its first corner both times and the colours can be compared.
  view.secondsLeft = 0.0;
  overlay.Draw(later, view);
  EXPECT_NE(later.vertices()[8].color.x, dim);
}

TEST(AdOverlayTest, TheLinesFitThePanelAndShareItEvenly) {
  struct Case {
    glm::ivec2 screen;
    AdOverlayView::FullScreen ad;
  };
  const Case cases[] = {{{540, 960}, AdOverlayView::FullScreen::Interstitial},
                        {{540, 960}, AdOverlayView::FullScreen::Rewarded},
                        {{300, 640}, AdOverlayView::FullScreen::Interstitial},
                        {{300, 640}, AdOverlayView::FullScreen::Rewarded}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) +
                 (c.ad == AdOverlayView::FullScreen::Rewarded ? " rewarded" : " interstitial"));
    ScreenBatch batch;
    batch.Reset(c.screen.x, c.screen.y);
    AdOverlay overlay;
    AdOverlayView view;
    view.ad = c.ad;
    view.placement = "DefaultRewardedVideo";
    view.secondsLeft = 4.5;
    overlay.Draw(batch, view);
    // Backdrop, panel, close button, its X, then one quad a line.
    const size_t lines = c.ad == AdOverlayView::FullScreen::Rewarded ? 4u : 3u;
    // The X on the button needs the font too, so without one exactly the three shapes remain. The
    // skip leaves the whole test, not just this case.
    if (batch.quadCount() == 3u) GTEST_SKIP() << "no font on this machine: shapes only";
    ASSERT_EQ(batch.quadCount(), 4u + lines);
    const ScreenRect panel = QuadBounds(batch, 1);
    float centres = 0.0f;
    // Text starts at quad 4, after the three shapes and the X, which is why the messages subtract
    // 4 to give the line number.
    for (size_t i = 4; i < batch.quadCount(); ++i) {
      const ScreenRect text = QuadBounds(batch, i);
      EXPECT_GE(text.x, panel.x) << "line " << i - 4;
      EXPECT_LE(text.xMax(), panel.xMax()) << "line " << i - 4;
      EXPECT_GE(text.y, panel.y) << "line " << i - 4;
      EXPECT_LE(text.yMax(), panel.yMax()) << "line " << i - 4;
      // Sums the middles of the lines; their mean must fall within 2 pixels of the panel's middle,
      // whichever number of lines is shown.
      centres += text.y + text.height * 0.5f;
    }
    // Three lines or four, the block sits in the middle of the panel.
    EXPECT_NEAR(centres / static_cast<float>(lines), panel.y + panel.height * 0.5f, 2.0f);
  }
}

// What a renderer was given as the last screen batch: its quads and the first quad's width.
struct ScreenSeen {
  size_t quads = 0;
  float firstWidth = 0.0f;
};

// Writes what it sees through a pointer to a struct in the test, because the renderer itself is
// handed over to the render system. That struct has to stay alive for as long as frames are drawn.
class RecordingRenderer final : public engine::Renderer {
 public:
  RecordingRenderer(bool pixels, ScreenSeen* seen) : pixels_(pixels), seen_(seen) {}
  const char* name() const override { return "recording"; }
  bool drawsPixels() const override { return pixels_; }
  // Clearing here keeps an earlier frame's numbers from being mistaken for this one's if no screen
  // batch arrives.
  void BeginFrame(int, int) override { *seen_ = {}; }
  void DrawView(const engine::RenderView&) override {}
  void DrawScreen(const engine::ScreenBatch& batch) override {
    seen_->quads = batch.quadCount();
    // The width is read from the first two vertices, which an empty batch does not have.
    if (batch.quadCount() > 0)
      seen_->firstWidth = batch.vertices()[1].position.x - batch.vertices()[0].position.x;
  }
  void EndFrame() override {}
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  void ReleaseUnused() override {}

 private:
  bool pixels_;
  ScreenSeen* seen_;
};

TEST(AdOverlayTest, TheNetworkDrawsOnlyWhereSomeoneCanSeeItAndAboveTheGame) {
  test::LogCapture log;
  for (const bool pixels : {true, false}) {
    SCOPED_TRACE(pixels ? "drawing renderer" : "null renderer");
    engine::World run{engine::WorldConfig{.seed = 1}};
    ScreenSeen seen;
    run.AddSystem<engine::RenderSystem>(std::make_unique<RecordingRenderer>(pixels, &seen));
    engine::TestMediationNetwork& network =
        engine::TestMediationNetwork::Install(run, {.latency = 0.0, .duration = 1.0});
    network.Init("key", {"interstitial"});
    network.LoadInterstitial();
    // A frame passes between load and show so that the load, with its latency of zero, can finish.
    run.Frame(test::kFrame);
    // A game pass added after the network's, drawing one 10 px quad: the ad must cover it.
    run.GetSystem<engine::RenderSystem>()->AddUiPass([](engine::ScreenBatch& batch) {
      batch.DrawRect({0.0f, 0.0f, 10.0f, 10.0f}, glm::vec4(1.0f));
    });
    run.Frame(test::kFrame);
    EXPECT_EQ(seen.quads, 1u) << "nothing of the network on screen yet";
    network.ShowInterstitial();
    run.Frame(test::kFrame);
    if (pixels) {
      EXPECT_GE(seen.quads, 4u);  // the game's quad, backdrop, panel, close button, any text
      // A first quad 10 wide is the game's; had the ad been drawn first, its window-wide backdrop
      // would be measured instead. Later quads cover earlier ones.
      EXPECT_EQ(seen.firstWidth, 10.0f) << "the ad is drawn after the game's pass";
    } else {
      EXPECT_EQ(seen.quads, 1u);
    }
    // With the frame run right after the show, 61 frames have passed, enough to outlast the ad's
    // 1.0 second. Only the game's quad may then be left.
    for (int i = 0; i < 60; ++i) run.Frame(test::kFrame);
    EXPECT_FALSE(network.IsShowingAd()) << "the timing is the same whoever watches";
    EXPECT_EQ(seen.quads, 1u);
  }
}

}  // namespace
