// The knife's feel: a tap from rest flips it about one turn and lands it blade first two to
// three blade lengths ahead. Built from the real knife of the game scene over a long plank.

#include "support/GameTest.h"

#include "content/KnifeBuilder.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace {

using Qivo::GameController;
using Qivo::GameState;

class KnifeFlightTest : public test::GameTest {
 protected:
  Qivo::PlayerController* knife = nullptr;

  void SetUp() override {
    Wood("Plank", 10.0f, 0.0f, {24.0f, 1.0f, 1.0f});
    // Services that do not start: their loading cover would lie over the level and take the tap.
    QuietServices();
    engine::GameObject::Create("GameController")->AddComponent<GameController>();
    knife = &Qivo::BuildKnife(0.0f, 0.75f);
    StepFrames(1);
    knife->Init(0.75f);
    StepFrames(30);
  }

  // Angle about z unwrapped across frames, in degrees.
  double Turned(double previous, float now) const {
    double delta = now - std::fmod(previous, 360.0);
    while (delta > 180.0) delta -= 360.0;
    while (delta < -180.0) delta += 360.0;
    return previous + delta;
  }
};

TEST_F(KnifeFlightTest, OneTapFromRestFlipsOnceAndLandsBladeFirstAhead) {
  ASSERT_TRUE(knife->rbBody->isKinematic()) << "the knife should rest stuck in the plank";
  GameController::GameState = GameState::READY;
  const float startX = knife->transform().position().x;
  double turned = knife->transform().eulerAngles().z;
  Tap();
  ASSERT_EQ(GameController::GameState, GameState::PLAY);
  int frames = 0;
  bool left = false;
  while (frames < 240) {
    StepFrames(1);
    ++frames;
    turned = Turned(turned, knife->transform().eulerAngles().z);
    left = left || !knife->rbBody->isKinematic();
    if (left && knife->rbBody->isKinematic()) break;
  }
  ASSERT_TRUE(knife->rbBody->isKinematic()) << "the knife never stuck again";
  const float travelled = knife->transform().position().x - startX;
  const float landed = knife->transform().eulerAngles().z;
  const float fromUpright = std::min(landed, 360.0f - landed);
  EXPECT_GE(travelled, 1.2f);
  EXPECT_LE(travelled, 1.8f);
  // About one turn: the spin brake holds the knife between 250 and 350 degrees on the way down.
  EXPECT_GE(turned, 270.0);
  EXPECT_LE(turned, 400.0);
  // Blade first: the point is below the handle when it goes in.
  EXPECT_LT(fromUpright, 80.0f) << "landed at " << landed;
}

}  // namespace
