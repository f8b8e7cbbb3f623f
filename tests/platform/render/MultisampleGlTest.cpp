// Multisampled drawing: the 3D views draw into a target with several samples a pixel so their
// edges are smoothed, lowered to what the driver offers, or drawn plainly when it offers none.
// Skipped when DISPLAY is unset or no OpenGL 3.3 window can be had.

#include "support/GlTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr int kSize = 96;

// A white square turned 20 degrees on black: its four edges cross pixels at every slant.
class EdgeGlTest : public test::GlTest {
 protected:
  explicit EdgeGlTest(int multisamples)
      : GlTest({.title = "knife multisample test",
                .size = {kSize, kSize},
                .clearColour = glm::vec3(0.0f),
                .cameraBackground = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f),
                .multisamples = multisamples,
                .skipUnderLeakChecker = true}) {}

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_->transform().SetPosition({0.0f, 0.0f, -5.0f});
    GameObject* square = GameObject::Create("Square");
    square->transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
    auto material = Material::Create(glm::vec4(1.0f), "White");
    material->SetUnlit(true);
    square->AddComponent<MeshRenderer>(MeshPrimitives::Quad({2.0f, 2.0f}), material);
  }

  // The square drew: white in the middle, black in the corners.
  void ExpectTheSquare() const {
    EXPECT_GT(At(kSize / 2, kSize / 2).r, 240);
    EXPECT_LT(At(1, 1).r, 10);
  }
  // Pixels that are neither background nor square: the edge pixels a sample mix shades.
  int InBetweenPixels() const {
    int count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int red = At(x, y).r;
        if (red > 20 && red < 235) ++count;
      }
    return count;
  }
};

class MultisampledGlTest : public EdgeGlTest {
 protected:
  MultisampledGlTest() : EdgeGlTest(4) {}
};

class SingleSampledGlTest : public EdgeGlTest {
 protected:
  SingleSampledGlTest() : EdgeGlTest(0) {}
};

class OverAskedGlTest : public EdgeGlTest {
 protected:
  OverAskedGlTest() : EdgeGlTest(1000) {}
};

TEST_F(MultisampledGlTest, SlantedEdgesAreShadedByHowMuchOfEachPixelTheyCover) {
  if (gl_->multisamples() == 0) GTEST_SKIP() << "this driver offers no multisampling";
  EXPECT_EQ(gl_->multisamples(), 4);
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  ExpectTheSquare();
  // The square's outline is about 4 x 38 pixels long; most edge pixels get a mix.
  EXPECT_GT(InBetweenPixels(), 60);
}

TEST_F(SingleSampledGlTest, WithoutMultisamplingEveryPixelIsOneOrTheOther) {
  EXPECT_EQ(gl_->multisamples(), 0);
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  ExpectTheSquare();
  EXPECT_EQ(InBetweenPixels(), 0);
}

TEST_F(OverAskedGlTest, MoreSamplesThanTheDriverOffersGetsItsMostAndStillDraws) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  EXPECT_EQ(gl_->multisamples(), most >= 2 ? most : 0);
  EXPECT_LT(gl_->multisamples(), 1000);
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  ExpectTheSquare();
  if (gl_->multisamples() > 0) {
    EXPECT_GT(InBetweenPixels(), 60);
  }
}

}  // namespace
