/*
 * Paints the test ads with plain rectangles and text textures. Draw picks either the banner or the
 * full-screen ad and lays out its parts; DrawText centres a line on a point, using a texture that
 * Text finds in the cache or renders at a size that fits. The coordinates have their origin at the
 * bottom left, with y growing upwards.
 */
#include "platform/sdk/AdOverlay.h"

#include "platform/render/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kCloseSize = 64.0f;
constexpr float kCloseMargin = 16.0f;
// Enough for every countdown of a long ad without growing for ever.
constexpr size_t kMaxCachedTexts = 64;
// Space kept between a line of text and the edges of what holds it, and the smallest size a
// line shrinks to in a narrow window.
constexpr float kTextMargin = 12.0f;
constexpr int kMinTextSize = 10;

const glm::vec4 kBackdrop{0.08f, 0.09f, 0.13f, 1.0f};
const glm::vec4 kPanel{0.18f, 0.22f, 0.36f, 1.0f};
const glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDimText{0.65f, 0.68f, 0.75f, 1.0f};
const glm::vec4 kCloseOff{0.30f, 0.31f, 0.35f, 1.0f};
const glm::vec4 kCloseOn{0.92f, 0.30f, 0.25f, 1.0f};
const glm::vec4 kReward{0.35f, 0.85f, 0.45f, 1.0f};
const glm::vec4 kBannerFill{0.95f, 0.75f, 0.20f, 1.0f};
const glm::vec4 kBannerText{0.10f, 0.10f, 0.10f, 1.0f};

}  // namespace

// Spans the full width along the bottom edge.
ScreenRect AdOverlay::BannerRect(glm::ivec2 screen) {
  return {0.0f, 0.0f, static_cast<float>(screen.x), kBannerHeight};
}

// Sits in the top right corner: on a 1280 by 720 screen its lower left corner is at 1200, 640.
ScreenRect AdOverlay::CloseButtonRect(glm::ivec2 screen) {
  return {static_cast<float>(screen.x) - kCloseMargin - kCloseSize,
          static_cast<float>(screen.y) - kCloseMargin - kCloseSize, kCloseSize, kCloseSize};
}

// Returns null when there is no font or nothing to render. The pointer leads into texts_, which a
// later call may clear, so use it before asking for another text.
const std::shared_ptr<Texture>* AdOverlay::Text(std::string_view text, int pixelSize,
                                                int maxWidth) {
  // The key holds the requested size, not the shrunk one, so a repeated request skips the
  // measuring.
  TextKey key{pixelSize, maxWidth, std::string(text)};
  if (auto found = texts_.find(key); found != texts_.end()) return &found->second;
  std::shared_ptr<Font> font = Font::Default(pixelSize);
  if (!font) return nullptr;
  // Glyph widths do not scale exactly with the size: shrink until the line fits.
  for (int width = font->Measure(text).x; width > maxWidth && font->pixelSize() > kMinTextSize;
       width = font->Measure(text).x) {
    // Scales by the overshoot: size 44 measuring 300 against a limit of 200 gives 29.
    const int smaller =
        static_cast<int>(std::floor(static_cast<float>(font->pixelSize()) *
                                    static_cast<float>(maxWidth) / static_cast<float>(width)));
    // The upper bound of one less than the current size makes every pass shrink, so the loop ends
    // even when rounding would repeat a size. The loop only runs above kMinTextSize, which keeps
    // the clamp's bounds in order.
    std::shared_ptr<Font> next =
        Font::Default(std::clamp(smaller, kMinTextSize, font->pixelSize() - 1));
    // Without a smaller font the line is rendered at the last size found, even if it is too wide.
    if (!next) break;
    font = std::move(next);
  }
  const TextBitmap bitmap = font->Render(text, TextAlignment::Center);
  if (bitmap.width == 0 || bitmap.height == 0) return nullptr;
  // Clears before the insertion; doing so after it would destroy the entry whose address is
  // returned.
  if (texts_.size() >= kMaxCachedTexts) texts_.clear();
  auto texture =
      Texture::Create(bitmap.width, bitmap.height, bitmap.rgba, {}, "Ad text " + std::string(text));
  return &texts_.emplace(std::move(key), std::move(texture)).first->second;
}

void AdOverlay::DrawText(ScreenBatch& batch, std::string_view text, int pixelSize, glm::vec2 centre,
                         glm::vec4 color, float maxWidth) {
  // In a very narrow window the margins can exceed the width, making maxWidth negative; the limit
  // is then 1 and the text shrinks to the minimum size.
  const std::shared_ptr<Texture>* texture =
      Text(text, pixelSize, std::max(1, static_cast<int>(maxWidth)));
  if (!texture) return;
  const float w = static_cast<float>((*texture)->width());
  const float h = static_cast<float>((*texture)->height());
  // Rounds the corner to whole pixels: a texture 25 wide centred on 100 starts at 88, not 87.5.
  batch.DrawTexture({std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), w, h},
                    *texture, color);
}

void AdOverlay::Draw(ScreenBatch& batch, const AdOverlayView& view) {
  const glm::ivec2 screen{batch.width(), batch.height()};
  const float w = static_cast<float>(screen.x);
  const float h = static_cast<float>(screen.y);

  // A full-screen ad hides the banner, even while the view still asks for one.
  if (view.banner && view.ad == AdOverlayView::FullScreen::None) {
    batch.DrawRect(BannerRect(screen), kBannerFill);
    DrawText(batch, "Test banner ad", 22, {w * 0.5f, kBannerHeight * 0.5f}, kBannerText,
             w - 2.0f * kTextMargin);
  }
  if (view.ad == AdOverlayView::FullScreen::None) return;

  const bool rewarded = view.ad == AdOverlayView::FullScreen::Rewarded;
  const bool closable = view.secondsLeft <= 0.0;
  batch.DrawRect({0.0f, 0.0f, w, h}, kBackdrop);
  // Takes 85 percent of the width up to a cap: a window 400 wide gives 340, one 1280 wide gives
  // 460.
  const float panelWidth = std::min(w * 0.85f, 460.0f);
  const float panelHeight = std::min(h * 0.5f, 420.0f);
  batch.DrawRect({(w - panelWidth) * 0.5f, (h - panelHeight) * 0.5f, panelWidth, panelHeight},
                 kPanel);

  const ScreenRect close = CloseButtonRect(screen);
  batch.DrawRect(close, closable ? kCloseOn : kCloseOff);
  DrawText(batch, "X", 36, {close.x + close.width * 0.5f, close.y + close.height * 0.5f},
           closable ? kText : kDimText, close.width);

  struct Line {
    std::string text;
    int pixelSize;
    glm::vec4 color;
  };
  // The countdown rounds up, so 2.1 seconds left shows 3, and it cannot show 0 because closable
  // takes over there. The reward line must stay last, since a smaller count leaves it out for ads
  // that are not rewarded.
  Line lines[4] = {
      {"Advertisement", 44, kText},
      {view.placement, 26, kDimText},
      {closable ? std::string("You may close the ad")
                : fmt::format("Close in {}", static_cast<int>(std::ceil(view.secondsLeft))),
       30, kText},
      {view.rewardEarned ? "Reward earned" : "Watch to the end for a reward", 26,
       view.rewardEarned ? kReward : kDimText},
  };
  // The lines share the panel evenly, top to bottom, whether there are three or four.
  const int count = rewarded ? 4 : 3;
  const float step = panelHeight * 0.2f;
  // Centres the group on the middle of the screen. With a panel 420 high the step is 84: four
  // lines sit at +126, +42, -42 and -126 from the middle, three at +84, 0 and -84.
  const float top = h * 0.5f + step * static_cast<float>(count - 1) * 0.5f;
  const float maxTextWidth = panelWidth - 2.0f * kTextMargin;
  for (int i = 0; i < count; ++i) {
    const Line& line = lines[i];
    DrawText(batch, line.text, line.pixelSize, {w * 0.5f, top - step * static_cast<float>(i)},
             line.color, maxTextWidth);
  }
}

}  // namespace engine
