// The coin drawn for real: a large still coin and a reward burst in the air over a dark
// backdrop, rendered into an SDL window (Xvfb in CI), read back and checked for the coin's gold,
// its dark outline and its shine on the upper left (which a flipped texture would put on the
// lower left). Skipped when DISPLAY is unset or no OpenGL 3.3 window can be had. Set
// KNIFE_UI_SCREENSHOT to a path to keep the frame as a PNG.

#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/CoinSprite.h"
#include "ui/MoneyRunningAnimation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KNIFE_LSAN_DISABLE() __lsan_disable()
#define KNIFE_LSAN_ENABLE() __lsan_enable()
#else
#define KNIFE_LSAN_DISABLE()
#define KNIFE_LSAN_ENABLE()
#endif

namespace {

using namespace engine;

// Half the reference layout: a canvas unit is half a pixel.
constexpr int kWidth = 540, kHeight = 960;
constexpr glm::vec4 kBackground{0.20f, 0.12f, 0.38f, 1.0f};

struct Pixel {
  int r, g, b;
  int sum() const { return r + g + b; }
};

class Caller final : public Component {};

class CoinFlightGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start Xvfb to run the GL tests";
    KNIFE_LSAN_DISABLE();
    lsanDisabled_ = true;
    {
      test::LogCapture quiet;
      window_ = SdlWindow::Create(WindowConfig{.title = "knife coin test",
                                               .size = {kWidth, kHeight},
                                               .clearColour = glm::vec3(kBackground),
                                               .vsync = false,
                                               .hidden = true});
    }
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    world_ = std::make_unique<World>(WorldConfig{.seed = 7});
    std::unique_ptr<GlRenderer> gl;
    {
      test::LogCapture quiet;
      gl = GlRenderer::Create();
    }
    ASSERT_NE(gl, nullptr);
    render_ = &world_->AddSystem<RenderSystem>(std::move(gl), window_.get());
    GameObject::Create("Main Camera")->AddComponent<Camera>()->SetBackgroundColor(kBackground);
  }

  void TearDown() override {
    world_.reset();
    window_.reset();
    if (lsanDisabled_) {
      KNIFE_LSAN_ENABLE();
    }
  }

  RectTransform& Rect(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, &parent);
    RectTransform& rt = RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  // Pixel at canvas units from the screen's centre.
  Pixel At(float ux, float uy) const {
    const int x = static_cast<int>(kWidth / 2 + ux / 2.0f);
    const int yFromBottom = static_cast<int>(kHeight / 2 + uy / 2.0f);
    const size_t i = (static_cast<size_t>(kHeight - 1 - yFromBottom) * kWidth + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      window_->BeginFrame();
      world_->Frame(1.0 / 60.0);
    }
  }
  void DrawAndRead() {
    Step(1);
    int w = 0, h = 0;
    ASSERT_TRUE(render_->renderer().ReadPixels(w, h, pixels_));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<World> world_;
  RenderSystem* render_ = nullptr;
  std::vector<uint8_t> pixels_;
  bool lsanDisabled_ = false;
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

  const char* keep = std::getenv("KNIFE_UI_SCREENSHOT");
  if (keep) render_->RequestScreenshot(keep);
  DrawAndRead();

  // The still coin (radius 200 units) around (0, -500).
  const Pixel face = At(60, -560);
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 120);
  EXPECT_LT(face.b, 110) << "gold";
  EXPECT_LT(At(0, -500 + 196).sum(), face.sum() * 6 / 10) << "the dark outline at the top";
  // The shine sits on the upper left; the same place mirrored to the lower right is plain gold.
  EXPECT_GT(At(-80, -500 + 80).sum(), At(80, -500 - 80).sum() + 40);
  // Outside the coin's circle, inside its square: the backdrop.
  EXPECT_LT(At(-190, -500 - 190).r, 80);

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
