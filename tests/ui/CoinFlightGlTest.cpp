// The coin drawn for real: a large still coin and a reward burst in the air over a dark
// backdrop, rendered into an SDL window (Xvfb in CI), read back and checked for the coin's gold,
// its dark outline and its shine on the upper left (which a flipped texture would put on the
// lower left). Skipped when DISPLAY is unset or no OpenGL 3.3 window can be had. Set
// KNIFE_UI_SCREENSHOT to a path to keep the frame as a PNG.

#include "support/GlTest.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/CoinSprite.h"
#include "ui/MoneyRunningAnimation.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using test::Pixel;

// Half the reference layout: a canvas unit is half a pixel.
constexpr int kWidth = 540, kHeight = 960;
constexpr glm::vec4 kBackground{0.20f, 0.12f, 0.38f, 1.0f};

class Caller final : public Component {};

class CoinFlightGlTest : public test::GlTest {
 protected:
  CoinFlightGlTest()
      : GlTest({.title = "knife coin test",
                .size = {kWidth, kHeight},
                .clearColour = glm::vec3(kBackground),
                .cameraBackground = kBackground}) {}
};

TEST_F(CoinFlightGlTest, TheCoinIsGoldOutlinedAndLitFromTheUpperLeft) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  // A still coin of 400 units (200 px) at (0, -500), the burst above it flying to the top left.
  Image* still = Rect(*root, "Still", {0, -500}, {400, 400}).gameObject().AddComponent<Image>();
  still->SetSprite(Qivo::CoinSprite());
  GameObject& target = Rect(*root, "imgGem", {-420, 860}, {80, 80}).gameObject();
  auto* anim = Rect(*root, "MoneyRun", {0, 0}, {1080, 1920})
                   .gameObject()
                   .AddComponent<Qivo::MoneyRunningAnimation>();
  anim->MoneyRunEndPos = &target;
  Caller* caller = Rect(*root, "WinScene", {0, 0}, {10, 10}).gameObject().AddComponent<Caller>();
  Step(1);
  // World units under an overlay canvas are screen pixels: 60 px of scatter.
  caller->StartRoutine(anim->Play(100, glm::vec3(kWidth / 2.0f, kHeight / 2.0f + 100.0f, 0.0f),
                                  true, 0.8f, 30, 60.0f));
  Step(60);  // 1 s: the burst is on its way to the counter

  KeepFrameIfAsked();
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());

  // The still coin (radius 200 units) around (0, -500).
  const Pixel face = AtCanvas(60, -560);
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 120);
  EXPECT_LT(face.b, 110) << "gold";
  EXPECT_LT(AtCanvas(0, -500 + 196).sum(), face.sum() * 6 / 10) << "the dark outline at the top";
  // The shine sits on the upper left; the same place mirrored to the lower right is plain gold.
  EXPECT_GT(AtCanvas(-80, -500 + 80).sum(), AtCanvas(80, -500 - 80).sum() + 40);
  // Outside the coin's circle, inside its square: the backdrop.
  EXPECT_LT(AtCanvas(-190, -500 - 190).r, 80);

  // Coins are in the air between the burst and the counter: gold pixels off the still coin.
  int gold = 0;
  for (int y = 0; y < kHeight / 2 - 20; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
      if (pixels_[i] > 200 && pixels_[i + 1] > 120 && pixels_[i + 2] < 110) ++gold;
    }
  EXPECT_GT(gold, 50);
}

}  // namespace
