// The camera's framing: fitting what must show between the clear bands at the top and bottom of
// the screen, and finding where the knife's arc comes down in wood.

#include "support/GameTest.h"

#include "game/CameraFraming.h"
#include "game/GameController.h"
#include "game/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Qivo::FitFraming;
using Qivo::Framing;
using Qivo::FramingBox;
using Qivo::FramingSettings;

constexpr float kAspect = 540.0f / 960.0f;

// Screen fractions of a world point under `framing`, 0 at the bottom and 1 at the top.
float ScreenY(const Framing& framing, float y) {
  return 0.5f + (y - framing.centre.y) / framing.viewHeight;
}
float ScreenX(const Framing& framing, float x) {
  return 0.5f + (x - framing.centre.x) / (framing.viewHeight * kAspect);
}

FramingBox Box(glm::vec2 min, glm::vec2 max, glm::vec2 keepMin, glm::vec2 keepMax) {
  return {.min = min, .max = max, .keepMin = keepMin, .keepMax = keepMax};
}

struct FitCase {
  std::string name;
  FramingBox box;
  float bottomBand;
  float expectedHeight;
};

class FitFramingTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitFramingTest, TheKnifeAlwaysAndAllOfWhatFitsShowBetweenTheBands) {
  const FitCase& c = GetParam();
  const FramingSettings settings;
  const Framing framing = FitFraming(c.box, settings, kAspect, c.bottomBand);
  EXPECT_NEAR(framing.viewHeight, c.expectedHeight, 1e-3f);
  const float top = 1.0f - settings.topBand;
  // The knife (the kept part) is inside the open band and across the screen, always.
  EXPECT_GE(ScreenY(framing, c.box.keepMin.y), c.bottomBand - 1e-4f);
  EXPECT_LE(ScreenY(framing, c.box.keepMax.y), top + 1e-4f);
  EXPECT_GE(ScreenX(framing, c.box.keepMin.x), -1e-4f);
  EXPECT_LE(ScreenX(framing, c.box.keepMax.x), 1.0f + 1e-4f);
  // All of the box too, when the view could grow enough for it.
  if (c.expectedHeight < settings.maxViewHeight) {
    EXPECT_GE(ScreenY(framing, c.box.min.y), c.bottomBand - 1e-4f);
    EXPECT_LE(ScreenY(framing, c.box.max.y), top + 1e-4f);
    EXPECT_GE(ScreenX(framing, c.box.min.x), -1e-4f);
    EXPECT_LE(ScreenX(framing, c.box.max.x), 1.0f + 1e-4f);
  }
}

const FramingSettings kDefaults;
const float kOpen = 1.0f - kDefaults.topBand - kDefaults.bottomBand;

INSTANTIATE_TEST_SUITE_P(
    Boxes, FitFramingTest,
    ::testing::Values(
        // At rest: a small box gets the closest view, in the middle of the open band.
        FitCase{"ARestingKnifeGetsTheClosestView", Box({-1, -1}, {2, 1}, {-1, -1}, {1, 1}),
                kDefaults.bottomBand, kDefaults.minViewHeight},
        // The start screen's markers take the lower part: the same box sits higher.
        FitCase{"AtTheStartItSitsAboveTheMarkers", Box({-1, -1}, {2, 1}, {-1, -1}, {1, 1}),
                kDefaults.startBottomBand, kDefaults.minViewHeight},
        // A high arc pulls the camera back just enough to fit it.
        FitCase{"AHighArcPullsBackToFitIt", Box({0, -1}, {2, 6}, {0, 4}, {2, 6}),
                kDefaults.bottomBand, 7.0f / kOpen},
        FitCase{"ALongJumpPullsBackToFitItsWidth", Box({0, -1}, {6.5f, 1}, {0, -1}, {2, 1}),
                kDefaults.bottomBand, 6.5f / kAspect},
        // Too tall even for the farthest view: the knife at the top of it still shows.
        FitCase{"TooTallForAnyViewKeepsTheKnifeInIt", Box({0, -10}, {2, 6}, {0, 4}, {2, 6}),
                kDefaults.bottomBand, kDefaults.maxViewHeight},
        FitCase{"TooTallAtTheStartKeepsTheKnifeAboveTheMarkers",
                Box({0, -10}, {2, 2}, {0, 0}, {2, 2}), kDefaults.startBottomBand,
                kDefaults.maxViewHeight}),
    [](const auto& info) { return info.param.name; });

// A knife's body (a box on the knife's layer) over a long plank whose top is at y = 0.
class PredictLandingTest : public test::GameTest {
 protected:
  engine::Rigidbody* body = nullptr;
  Qivo::CameraFraming* framing = nullptr;

  void SetUp() override {
    Wood("Plank", 5.0f, 0.0f, {6.0f, 1.0f, 1.0f});  // from x = 2 to x = 8
    engine::GameObject* knife = engine::GameObject::Create("Knife");
    knife->SetLayer(engine::LayerMask::NameToLayer(Qivo::Layers::Player));
    knife->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.5f, 0.1f});
    body = knife->AddComponent<engine::Rigidbody>();
    framing = engine::GameObject::Create("CameraFocus")->AddComponent<Qivo::CameraFraming>();
    framing->Knife = engine::Ref<engine::Rigidbody>(body);
  }

  void Throw(glm::vec3 from, glm::vec3 velocity) {
    body->transform().SetPosition(from);
    body->SetVelocity(velocity);
  }
};

TEST_F(PredictLandingTest, TheArcComesDownOnTheWoodWhereTheFlightReallyLands) {
  Throw({0.0f, 1.0f, 0.0f}, {3.0f, 6.0f, 0.0f});
  const std::optional<glm::vec3> predicted = framing->PredictLanding();
  ASSERT_TRUE(predicted);
  EXPECT_NEAR(predicted->y, 0.0f, 1e-3f) << "on the plank's top";
  // Fly it for real and see where the body's centre passes the plank's top (less the cast's
  // drop to the blade: it meets wood 0.3 m before the centre does).
  float landedX = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames(1);
    if (body->transform().position().y < 0.3f && body->velocity().y < 0.0f) {
      landedX = body->transform().position().x;
      break;
    }
  }
  EXPECT_NEAR(predicted->x, landedX, 0.2f);
}

TEST_F(PredictLandingTest, AnArcIntoNothingOrAStuckKnifeHasNoLanding) {
  Throw({0.0f, 1.0f, 0.0f}, {-3.0f, 4.0f, 0.0f});  // away from the plank, into the void
  EXPECT_FALSE(framing->PredictLanding());
  Throw({4.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
  body->SetIsKinematic(true);
  EXPECT_FALSE(framing->PredictLanding()) << "stuck: it is not going anywhere";
}

TEST_F(PredictLandingTest, FruitAndGemsOnTheWayAreNotWhereItLands) {
  engine::GameObject* fruit = engine::GameObject::Create("Fruit");
  fruit->SetLayer(engine::LayerMask::NameToLayer(Qivo::Layers::ObstacleTrigger));
  fruit->transform().SetPosition({2.5f, 2.0f, 0.0f});
  auto* trigger = fruit->AddComponent<engine::BoxCollider>();
  trigger->SetSize({3.0f, 3.0f, 1.0f});
  trigger->SetIsTrigger(true);
  Throw({0.0f, 1.0f, 0.0f}, {3.0f, 6.0f, 0.0f});
  const std::optional<glm::vec3> predicted = framing->PredictLanding();
  ASSERT_TRUE(predicted);
  EXPECT_NEAR(predicted->y, 0.0f, 1e-3f);
}

}  // namespace
