// The backdrop tint: the colour picked at creation from the world's shared generator, and the
// 1.5 s fades of every operation, watched on a real UI image.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "ui/BackgroundController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qivo::BackgroundController;

const std::vector<glm::vec4> kNormal = {
    {0.2f, 0.4f, 0.8f, 1.0f}, {0.8f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.8f, 0.4f, 1.0f}};
const glm::vec4 kFewer{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kStart{1.0f};

class BackgroundControllerTest : public test::EngineTest {
 protected:
  // Built in one batch, as a scene is, so the fields are set before the controller wakes.
  BackgroundController& Make(std::vector<glm::vec4> colours = kNormal, bool withImage = true) {
    world.BeginBatch();
    engine::GameObject* object = engine::GameObject::Create("Background");
    auto* controller = object->AddComponent<BackgroundController>();
    if (withImage) {
      image = object->AddComponent<engine::Image>();
      image->SetColor(kStart);
      controller->imgBackground = engine::Ref<engine::Image>(image);
    }
    controller->normalBackgrounds = std::move(colours);
    controller->fewerBackground = kFewer;
    world.EndBatch();
    return *controller;
  }

  // What Range(0, n) of the world's generator gives next, without drawing it.
  int NextIndex(int n) {
    engine::RandomGenerator copy = world.random();
    return copy.Range(0, n);
  }

  // Runs a whole fade: 1.5 s of frames and the one in which the tween made last lands.
  void FinishFade() {
    AdvanceSeconds(BackgroundController::kFadeDuration);
    StepFrames(1);
  }

  static void ExpectColour(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "channel " << i;
  }

  engine::Image* image = nullptr;
};

TEST_F(BackgroundControllerTest, CreationPicksANormalColourAndFadesToItOverOneAndAHalfSeconds) {
  const int expected = NextIndex(static_cast<int>(kNormal.size()));
  BackgroundController& background = Make();
  EXPECT_EQ(background.backgroundIndex, expected);

  // Half way through, the default ease (OutQuad) has covered three quarters of the way.
  AdvanceSeconds(0.75);
  ExpectColour(image->color(), kStart + (kNormal[expected] - kStart) * 0.75f);
  AdvanceSeconds(0.75);
  StepFrames(1);
  ExpectColour(image->color(), kNormal[expected]);
}

TEST_F(BackgroundControllerTest, CreationDrawsEachIndexFromTheWholeRange) {
  std::vector<int> seen(kNormal.size(), 0);
  for (int i = 0; i < 30; ++i) {
    const int expected = NextIndex(static_cast<int>(kNormal.size()));
    ASSERT_EQ(Make().backgroundIndex, expected);
    ++seen[expected];
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 0) << "index " << i;
}

TEST_F(BackgroundControllerTest, NextColourWrapsAndFewerGoesThereAndBack) {
  BackgroundController& background = Make();
  FinishFade();
  background.backgroundIndex = static_cast<int>(kNormal.size()) - 1;

  background.NextColor();
  EXPECT_EQ(background.backgroundIndex, 0);
  FinishFade();
  ExpectColour(image->color(), kNormal[0]);

  background.SetFewerBackground(true);
  FinishFade();
  ExpectColour(image->color(), kFewer);

  background.SetFewerBackground(false);
  FinishFade();
  ExpectColour(image->color(), kNormal[0]);
  EXPECT_EQ(background.backgroundIndex, 0);

  const glm::vec4 any{0.5f, 0.6f, 0.7f, 1.0f};
  background.SetBackground(any);
  FinishFade();
  ExpectColour(image->color(), any);
}

TEST_F(BackgroundControllerTest, ANewFadeReplacesTheOneStillRunning) {
  BackgroundController& background = Make();
  AdvanceSeconds(0.5);
  ASSERT_EQ(engine::Tweens::TotalActiveTweens(), 1);
  background.SetBackground(kFewer);
  EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 1);
  FinishFade();
  ExpectColour(image->color(), kFewer);
}

TEST_F(BackgroundControllerTest, MissingImageOrColoursWarnAndChangeNothing) {
  {
    test::LogCapture log;
    BackgroundController& background = Make(kNormal, /*withImage=*/false);
    background.NextColor();
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.Contains("image"));
  }
  {
    test::LogCapture log;
    BackgroundController& background = Make({});
    background.NextColor();
    background.SetFewerBackground(false);
    EXPECT_EQ(background.backgroundIndex, 0);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.Contains("colours"));
    StepFrames(100);
    EXPECT_EQ(image->color(), kStart);
  }
}

}  // namespace
