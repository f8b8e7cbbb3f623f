// The start screen: a row of five level markers (the done ones green,
// the current one ringed in gold and a little larger) joined by a track, and the start button
// under them, all in the lower half so the knife and the level stay in view.

#include "content/art/StarSprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LevelProgress.h"
#include "ui/StartScene.h"

#include <string>

namespace Qivo::layout {

namespace {

constexpr int kMarkers = 5;
constexpr float kMarkerSpacing = 180.0f;
constexpr float kMarkerSize = 120.0f;
// From the bottom: under the level's floor, over the banner's strip.
constexpr float kRowY = 560.0f;
constexpr glm::vec4 kUpcoming{0.58f, 0.50f, 0.86f, 1.0f};
// The number's box inside the disc, and the star on a passed marker's rim.
constexpr float kNumberWidth = 100.0f;
constexpr float kNumberHeight = 70.0f;
constexpr float kStarSize = 56.0f;
constexpr float kStarOut = 2.0f;

LevelProgress::LevelItem Marker(engine::GameObject& row, int index) {
  const float x = (static_cast<float>(index) - 0.5f * (kMarkers - 1)) * kMarkerSpacing;
  engine::GameObject& item = kit::Rect(row, "level" + std::to_string(index + 1), {0.5f, 0.5f},
                                       {x, 0.0f}, {kMarkerSize, kMarkerSize})
                                 .gameObject();
  LevelProgress::LevelItem marker;
  marker.Item = engine::Ref<engine::GameObject>(&item);
  const glm::vec2 centre{0.5f, 0.5f};
  marker.IconPlaying = engine::Ref<engine::GameObject>(
      &kit::Panel(item, "IconPlaying", centre, {0.0f, 0.0f}, glm::vec2(kMarkerSize + 36.0f),
                  kit::kGold, 999.0f)
           .gameObject());
  kit::Panel(item, "face", centre, {0.0f, 0.0f}, glm::vec2(kMarkerSize), kUpcoming, 999.0f, true);
  engine::GameObject& passed = kit::Panel(item, "IconPassed", centre, {0.0f, 0.0f},
                                          glm::vec2(kMarkerSize), kit::kGreen, 999.0f)
                                   .gameObject();
  // A done level wears a gold star on its shoulder, out on the rim, clear of the number.
  kit::Icon(passed, "star", {1.0f, 1.0f}, {kStarOut, kStarOut}, glm::vec2(kStarSize), StarSprite());
  marker.IconPassed = engine::Ref<engine::GameObject>(&passed);
  // The number keeps inside the disc: three digits at full size, longer ones shrink on one line.
  engine::Text& number = kit::Label(item, "TextLevel", centre, {0.0f, 2.0f},
                                    {kNumberWidth, kNumberHeight}, 54, std::to_string(index + 1));
  kit::FitOneLine(number);
  marker.TextLevel = engine::Ref<engine::Text>(&number);
  return marker;
}

}  // namespace

StartScene& BuildStartScreen(engine::GameObject& canvas) {
  engine::GameObject* root = engine::GameObject::Create("StartScene", &canvas);
  kit::Fill(*root);
  auto* screen = root->AddComponent<StartScene>();
  engine::GameObject* container = engine::GameObject::Create("container", root);
  kit::Fill(*container);
  screen->container = engine::Ref<engine::GameObject>(container);

  const glm::vec2 bottom{0.5f, 0.0f};
  engine::GameObject& row = kit::Rect(*container, "levelProgress", bottom, {0.0f, kRowY},
                                      {kMarkerSpacing * kMarkers, kMarkerSize + 40.0f})
                                .gameObject();
  kit::Panel(row, "track", {0.5f, 0.5f}, {0.0f, 0.0f}, {kMarkerSpacing * (kMarkers - 1), 22.0f},
             kit::kGlass, 11.0f);
  auto* progress = row.AddComponent<LevelProgress>();
  for (int i = 0; i < kMarkers; ++i) progress->items.push_back(Marker(row, i));
  screen->levelProgress = engine::Ref<LevelProgress>(progress);

  screen->btnStart = engine::Ref<engine::Button>(&kit::PillButton(*container, "btnStart", bottom,
                                                                  {0.0f, 340.0f}, {620.0f, 170.0f},
                                                                  kit::kGreen, "TAP TO FLIP", 72));
  screen->Hide();
  return *screen;
}

}  // namespace Qivo::layout
