// The blink of a reached goal: added during a real trigger contact, as the knife does, and
// watched frame by frame on the goal's own material.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "game/GoalFlash.h"
#include "game/Layers.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Qivo::GoalFlash;

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

// Stands in for the knife's blade: puts a GoalFlash on the first goal it enters.
class BladeStandIn : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    if (!other.CompareTag(Qivo::Tags::Goal) || contactFrame >= 0) return;
    other.gameObject().AddComponent<GoalFlash>();
    contactFrame = engine::Time::frameCount();
  }
  int64_t contactFrame = -1;
};

class GoalFlashTest : public test::EngineTest {
 protected:
  engine::MeshRenderer& MakeGoal(const std::string& name, glm::vec3 position) {
    engine::GameObject* goal = engine::GameObject::Create(name);
    goal->SetTag(std::string(Qivo::Tags::Goal));
    goal->transform().SetPosition(position);
    goal->AddComponent<engine::BoxCollider>();
    auto* renderer = goal->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    return *renderer;
  }

  // A weightless knife flying along x with a trigger blade ahead of its body.
  BladeStandIn& LaunchKnife() {
    engine::GameObject* knife = engine::GameObject::Create("Knife");
    knife->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    knife->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    engine::GameObject* blade = engine::GameObject::Create("Blade", knife);
    blade->transform().SetLocalPosition({0.3f, 0.0f, 0.0f});
    auto* trigger = blade->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.4f, 0.2f, 0.2f});
    trigger->SetIsTrigger(true);
    auto* stand = blade->AddComponent<BladeStandIn>();
    auto* body = knife->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({5.0f, 0.0f, 0.0f});
    return *stand;
  }

  std::shared_ptr<engine::Material> shared = engine::Material::Create(kRed);
};

TEST_F(GoalFlashTest, OwnColourAtContactThenWhiteAndBackEveryFifteenHundredths) {
  engine::MeshRenderer& goal = MakeGoal("10", {0.0f, 0.0f, 0.0f});
  engine::MeshRenderer& otherGoal = MakeGoal("5", {0.0f, 5.0f, 0.0f});
  BladeStandIn& blade = LaunchKnife();
  for (int i = 0; i < 120 && blade.contactFrame < 0; ++i) StepFrames(1);
  ASSERT_GE(blade.contactFrame, 0) << "the knife never reached the goal";
  ASSERT_NE(goal.GetComponent<GoalFlash>(), nullptr);

  // The goal blinks on a copy of its material: the other goal keeps the shared one, unchanged.
  ASSERT_TRUE(goal.hasOwnMaterial());
  EXPECT_NE(goal.sharedMaterial(), shared);
  EXPECT_EQ(goal.sharedMaterial()->color(), kRed);
  EXPECT_EQ(otherGoal.sharedMaterial(), shared);

  // 0.15 s is nine frames: the colour holds for eight and turns on the ninth.
  const glm::vec4 expected[] = {kWhite, kRed, kWhite};
  for (const glm::vec4& colour : expected) {
    StepFrames(8);
    EXPECT_NE(goal.sharedMaterial()->color(), colour) << "changed early, frame " << frame();
    StepFrames(1);
    EXPECT_EQ(goal.sharedMaterial()->color(), colour) << "frame " << frame();
  }
  EXPECT_EQ(shared->color(), kRed);
}

TEST_F(GoalFlashTest, GoalWithoutRendererIsLeftAloneWithOneWarning) {
  test::LogCapture log;
  engine::GameObject* goal = engine::GameObject::Create("3");
  goal->AddComponent<GoalFlash>();
  StepFrames(20);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_TRUE(log.Contains("renderer"));
}

}  // namespace
