#pragma once
// Fixture for the tests that draw real frames: a hidden SDL window with an OpenGL 3.3 core
// context (Xvfb in CI), a fresh World drawing through the GL renderer with a camera named
// "Main Camera", and the frame read back as RGBA pixels. A test skips when DISPLAY is unset or
// no such window can be had, so machines without a display still run the rest of the suite.
//
// Under AddressSanitizer the system GL driver's own allocations would fail the run at exit. By
// default the fixture stops the leak checker from recording what this thread allocates while
// the window lives; a test whose driver work also leaks from the driver's threads asks to be
// skipped instead whenever the leak checker watches (ASAN_OPTIONS=detect_leaks=0 runs it).
//
// Set KNIFE_UI_SCREENSHOT to a path and a test that calls KeepFrameIfAsked keeps its frame as a
// PNG there.

#include "support/LeakChecker.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test {

struct Pixel {
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
};

struct GlTestConfig {
  std::string title = "knife GL test";
  glm::ivec2 size{540, 960};
  // The window's clear colour; WindowConfig's when not given.
  std::optional<glm::vec3> clearColour = std::nullopt;
  // The camera's background; the camera's own default when not given.
  std::optional<glm::vec4> cameraBackground = std::nullopt;
  uint32_t seed = 7;
  // Samples a pixel for the 3D views (the game's default unless told).
  int multisamples = engine::GlRendererConfig{}.multisamples;
  // Skip while the leak checker watches, instead of hiding this thread's allocations from it.
  bool skipUnderLeakChecker = false;
};

class GlTest : public ::testing::Test {
 protected:
  explicit GlTest(GlTestConfig config) : config_(std::move(config)) {}

  // A derived SetUp calls this first and returns when IsSkipped() or HasFatalFailure().
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start Xvfb to run the GL tests";
    if (config_.skipUnderLeakChecker && test::LeakCheckerWatching())
      GTEST_SKIP() << "the system GL driver and D-Bus leak at exit under LeakSanitizer; run "
                      "with ASAN_OPTIONS=detect_leaks=0 to check GL under the sanitizers";
    if (!config_.skipUnderLeakChecker) IgnoreLeaks(true);
    engine::WindowConfig window{
        .title = config_.title, .size = config_.size, .vsync = false, .hidden = true};
    if (config_.clearColour) window.clearColour = *config_.clearColour;
    {
      LogCapture quiet;
      window_ = engine::SdlWindow::Create(window);
    }
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    world_ = std::make_unique<engine::World>(engine::WorldConfig{.seed = config_.seed});
    std::unique_ptr<engine::GlRenderer> gl;
    {
      LogCapture quiet;
      gl = engine::GlRenderer::Create({.multisamples = config_.multisamples});
    }
    ASSERT_NE(gl, nullptr) << "a GL 3.3 window exists, so the GL renderer must start";
    gl_ = gl.get();
    render_ = &world_->AddSystem<engine::RenderSystem>(std::move(gl), window_.get());
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    if (config_.cameraBackground) camera_->SetBackgroundColor(*config_.cameraBackground);
  }

  void TearDown() override {
    world_.reset();  // before the window: the renderer frees its GL objects in the context
    window_.reset();
    IgnoreLeaks(false);
  }

  int width() const { return config_.size.x; }
  int height() const { return config_.size.y; }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      window_->BeginFrame();
      world_->Frame(1.0 / 60.0);
    }
  }
  // Draws one frame and reads it back; At and AtCanvas look into this frame.
  void DrawAndRead() {
    Step(1);
    int w = 0, h = 0;
    pixels_.clear();
    ASSERT_TRUE(render_->renderer().ReadPixels(w, h, pixels_));
    ASSERT_EQ(w, width());
    ASSERT_EQ(h, height());
  }
  // Asks for the next frame as a PNG at KNIFE_UI_SCREENSHOT's path plus `suffix`, when it is set.
  void KeepFrameIfAsked(const std::string& suffix = "") {
    if (const char* keep = std::getenv("KNIFE_UI_SCREENSHOT"))
      render_->RequestScreenshot(keep + suffix);
  }

  // The pixel `x` from the left and `yFromBottom` from the bottom of the frame read last; a
  // failure and a black pixel outside it (or when nothing was read).
  Pixel At(int x, int yFromBottom) const {
    const bool inFrame = x >= 0 && x < width() && yFromBottom >= 0 && yFromBottom < height();
    const size_t i =
        inFrame ? (static_cast<size_t>(height() - 1 - yFromBottom) * width() + x) * 4 : 0;
    if (!inFrame || i + 2 >= pixels_.size()) {
      ADD_FAILURE() << "pixel (" << x << ", " << yFromBottom << ") is not in the frame read";
      return {};
    }
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // The pixel at canvas units from the screen's centre, for a window of the 1080 x 1920
  // reference layout's shape (a 540 x 960 window: two units a pixel).
  Pixel AtCanvas(float ux, float uy) const {
    const float unitsPerPixel = 1080.0f / static_cast<float>(width());
    return At(static_cast<int>(static_cast<float>(width() / 2) + ux / unitsPerPixel),
              static_cast<int>(static_cast<float>(height() / 2) + uy / unitsPerPixel));
  }

  // A child of `parent` with a rect transform `size` big at `position` from the parent's centre.
  static engine::RectTransform& Rect(engine::GameObject& parent, const char* name,
                                     glm::vec2 position, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }

  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::World> world_;
  engine::RenderSystem* render_ = nullptr;
  engine::GlRenderer* gl_ = nullptr;
  engine::Camera* camera_ = nullptr;
  std::vector<uint8_t> pixels_;

 private:
  // Balanced: only a fixture that stopped the recording starts it again.
  void IgnoreLeaks(bool ignore) {
    if (ignore == leaksIgnored_) return;
#if defined(__SANITIZE_ADDRESS__)
    if (ignore)
      __lsan_disable();
    else
      __lsan_enable();
#endif
    leaksIgnored_ = ignore;
  }

  GlTestConfig config_;
  bool leaksIgnored_ = false;
};

}  // namespace test
