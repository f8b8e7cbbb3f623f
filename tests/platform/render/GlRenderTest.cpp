// Draws real frames into a hidden SDL window (Xvfb in CI) and reads the pixels back. Skipped
// when DISPLAY is unset or no OpenGL 3.3 window can be had.

#include "support/GlTest.h"
#include "support/LogCapture.h"
#include "tests/platform/io/TempFolder.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace engine;
using test::Pixel;

constexpr int kWidth = 160, kHeight = 120;

class GlRenderTest : public test::GlTest {
 protected:
  GlRenderTest()
      : GlTest({.title = "knife GL test",
                .size = {kWidth, kHeight},
                .clearColour = glm::vec3(0.0f),
                .cameraBackground = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f),
                // The driver's threads leak too here, which hiding this thread's allocations
                // from the leak checker would not cover.
                .skipUnderLeakChecker = true}) {}

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_->transform().SetPosition({0.0f, 0.0f, -5.0f});
    // The light travels along +Z: straight onto the faces that look at the camera.
    light_ = GameObject::Create("Sun")->AddComponent<Light>();
    light_->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  }

  MeshRenderer* AddBox(glm::vec3 colour, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition(position);
    auto material = Material::Create(glm::vec4(colour, 1.0f), "Red");
    material->SetSpecular(0.0f);
    return box->AddComponent<MeshRenderer>(MeshPrimitives::Box(), material);
  }

  Light* light_ = nullptr;
};

TEST_F(GlRenderTest, LitRedBoxFillsTheCentreOverTheBackground) {
  AddBox({1.0f, 0.0f, 0.0f});
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 220);
  EXPECT_LT(centre.g, 30);
  EXPECT_LT(centre.b, 30);
  const Pixel corner = At(2, 2);
  EXPECT_LT(corner.r, 30);
  EXPECT_GT(corner.b, 220) << "the camera's background colour clears the view";
  EXPECT_EQ(render_->stats().drawCalls, 1);
}

TEST_F(GlRenderTest, FaceTurnedFromTheLightKeepsOnlyAmbient) {
  // Light from behind the box: the face we see is lit by the ambient level alone, which also
  // proves the front face (not the far, inward-facing one) is what survives culling.
  light_->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  AddBox({1.0f, 0.0f, 0.0f});
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  const int ambient = static_cast<int>(render_->settings.ambientLight.x * 255.0f);
  EXPECT_NEAR(centre.r, ambient, 6);
}

TEST_F(GlRenderTest, RightOfTheWorldIsRightOfThePicture) {
  AddBox({0.0f, 1.0f, 0.0f}, {1.5f, 0.0f, 0.0f});
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  const glm::vec3 screen = camera_->WorldToScreenPoint({1.5f, 0.0f, -0.5f});
  EXPECT_GT(screen.x, kWidth / 2.0f);
  const Pixel onBox = At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  EXPECT_GT(onBox.g, 200) << "the box drawn where WorldToScreenPoint says it is";
  const Pixel mirrored = At(kWidth - 1 - static_cast<int>(screen.x), static_cast<int>(screen.y));
  EXPECT_LT(mirrored.g, 30);
}

TEST_F(GlRenderTest, UiPassDrawsOverTheSceneInsideItsClip) {
  AddBox({1.0f, 0.0f, 0.0f});
  render_->AddUiPass([](ScreenBatch& batch) {
    batch.PushClipRect({0.0f, 0.0f, 80.0f, 60.0f});  // the bottom-left quarter
    batch.DrawRect({0.0f, 0.0f, 160.0f, 120.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    batch.PopClipRect();
  });
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  EXPECT_GT(At(10, 10).g, 220) << "bottom-left is inside the clip";
  EXPECT_LT(At(150, 110).g, 30) << "top-right is outside it";
  EXPECT_GT(At(150, 110).b, 220);
}

TEST_F(GlRenderTest, TextMeshShowsInkWhereTheSignStands) {
  camera_->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
  GameObject* sign = GameObject::Create("Sign");
  TextMesh* text = sign->AddComponent<TextMesh>();
  text->SetText("x10");
  text->SetCharacterSize(2.0f);
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  if (!text->RenderedTexture()) GTEST_SKIP() << "no font on this machine";
  int bright = 0;
  for (int x = 40; x < 120; ++x) bright += At(x, kHeight / 2).r > 128 ? 1 : 0;
  EXPECT_GT(bright, 3) << "white glyphs cross the middle row";
  EXPECT_LT(At(2, 2).r, 10);
}

TEST_F(GlRenderTest, ScreenshotWritesAPngOfTheFrame) {
  AddBox({1.0f, 0.0f, 0.0f});
  // A folder of its own: another suite running beside this one takes the same test's shot.
  const test::TempFolder folder;
  const auto path = folder / "screenshot.png";
  render_->RequestScreenshot(path.string());
  {
    test::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(DrawAndRead());
    EXPECT_TRUE(log.Contains("screenshot written to"));
  }
  EXPECT_FALSE(render_->screenshotPending());
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good());
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  if (const char* keep = std::getenv("KNIFE_KEEP_SCREENSHOT")) {
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(GlRenderTest, BrokenShaderLogsTheDriversMessage) {
  test::LogCapture log;
  const unsigned program =
      gl::LinkProgram("broken", "#version 330 core\nvoid main() { gl_Position = nope; }\n",
                      "#version 330 core\nout vec4 c; void main() { c = vec4(1); }\n");
  EXPECT_EQ(program, 0u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, LogSeverity::Error);
  EXPECT_NE(log.lines[0].message.find("broken vertex shader did not compile"), std::string::npos);
  EXPECT_NE(log.lines[0].message.find("nope"), std::string::npos) << "the info log names the fault";
}

}  // namespace
