#pragma once
// AdOverlay: how the desktop test ad network looks. A full-window placeholder ad (the title
// "Advertisement", the network placement's name, a countdown, a close button in the top-right
// corner that lights up once the ad may be closed and, for a rewarded video, whether the reward
// was earned) and the 50 px banner strip along the bottom of the window. The lines of the ad are
// spread evenly over its panel and shrink to fit a narrow window. It only draws; the
// network decides what is on screen and uses the same rectangles for its pointer hit tests.
// Text needs the default font; without one the shapes are drawn alone.

#include "platform/render/ScreenBatch.h"
#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AdOverlayView {
  enum class FullScreen { None, Interstitial, Rewarded };
  FullScreen ad = FullScreen::None;
  std::string placement;
  double secondsLeft = 0.0;  // until the ad may be closed
  bool rewardEarned = false;
  bool banner = false;
};

class AdOverlay {
 public:
  static constexpr float kBannerHeight = 50.0f;

  // Screen pixels from the bottom-left, as the pointer reports them.
  static ScreenRect BannerRect(glm::ivec2 screen);
  static ScreenRect CloseButtonRect(glm::ivec2 screen);

  void Draw(ScreenBatch& batch, const AdOverlayView& view);

 private:
  // The text rendered at `pixelSize`, or smaller when that would be wider than `maxWidth`
  // (a narrow window), cached: the countdown asks for the same few strings every frame.
  const std::shared_ptr<Texture>* Text(std::string_view text, int pixelSize, int maxWidth);
  void DrawText(ScreenBatch& batch, std::string_view text, int pixelSize, glm::vec2 centre,
                glm::vec4 color, float maxWidth);

  struct TextKey {
    int pixelSize;
    int maxWidth;
    std::string text;
    auto operator<=>(const TextKey&) const = default;
  };
  std::map<TextKey, std::shared_ptr<Texture>> texts_;
};

}  // namespace engine
