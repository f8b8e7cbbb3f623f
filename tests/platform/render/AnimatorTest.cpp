/*
 * Checks how an Animator picks its current state from named booleans, direct Play calls and
 * per-state enabled flags. The fixture registers four states, each conditioned on a boolean of its
 * own name, whose callbacks record entries and time in state. Tests change booleans or flags and
 * then step frames, because such a change shows only after a step, while Play shows at once.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// One boolean per state, named like the state, as the characters' animators are set up.
class AnimatorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    animator = GameObject::Create("Character")->AddComponent<Animator>();
    // Idle heads the list and is the state the tests expect whenever no boolean holds, though
    // nothing here marks it as the default.
    for (const char* name : {"Idle", "Run", "Win", "Dance1"}) {
      animator->AddBool(name);
      // The callbacks keep the name pointer beyond the loop, which works because it points at a
      // string literal.
      animator->AddState({.name = name,
                          .condition = name,
                          .onEnter = [this, name](Animator&) { entered.push_back(name); },
                          .onUpdate = [this](Animator&, float t) { lastTime = t; }});
    }
  }
  Animator* animator = nullptr;
  std::vector<std::string> entered;
  float lastTime = 0.0f;
};

TEST_F(AnimatorTest, BooleansStoreAndUnknownNamesWarn) {
  animator->SetBool("Run", true);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FALSE(animator->GetBool("Idle"));
  test::LogCapture log;
  // Setting an unknown name only logs; the last check shows that it doesn't create the parameter.
  animator->SetBool("Jump", true);
  EXPECT_TRUE(log.Contains("no parameter named Jump"));
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_FALSE(animator->HasParameter("Jump"));
}

TEST_F(AnimatorTest, StartsInTheDefaultAndFollowsTheBooleans) {
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("Run", true);
  EXPECT_EQ(animator->currentState(), "Idle") << "switches after the frame's updates";
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  // Like SetAnimationState: the old state's boolean off, the new one on.
  animator->SetBool("Run", false);
  animator->SetBool("Win", true);
  // Both booleans change between two steps, so Run passes straight to Win; an Idle in between
  // would show up in the entered list.
  StepFrames(2);
  EXPECT_EQ(animator->currentState(), "Win");
  animator->SetBool("Win", false);
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle") << "nothing true: back to the default";
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Run", "Win", "Idle"}));
}

TEST_F(AnimatorTest, TimeInStateRunsOnScaledTime) {
  StepFrames(1);
  AdvanceSeconds(0.5);
  // The 0.5 s advance plus one 1/60 s frame gives about 0.5167.
  EXPECT_NEAR(lastTime, 0.5f + 1.0f / 60.0f, 1e-3f);
  world.clock().SetTimeScale(0.0f);
  StepFrames(10);
  EXPECT_NEAR(lastTime, 0.5f + 1.0f / 60.0f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledStatesAreNeverEntered) {
  animator->SetStateEnabled("Run", false);
  animator->SetBool("Run", true);
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  // Run's boolean stayed true while the state was disabled, so enabling it is enough and nothing
  // sets the boolean again.
  animator->SetStateEnabled("Run", true);
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  // Disabling the state it is in sends it back to the default.
  animator->SetStateEnabled("Run", false);
  // The boolean is still true here, so only the disabled flag can cause the return to Idle.
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  test::LogCapture log;
  animator->Play("Run");
  EXPECT_TRUE(log.Contains("no enabled state named Run"));
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndHoldsUntilABooleanCalls) {
  StepFrames(1);
  animator->Play("Dance1");
  EXPECT_EQ(animator->currentState(), "Dance1");
  EXPECT_EQ(entered.back(), "Dance1");
  StepFrames(3);
  EXPECT_EQ(animator->currentState(), "Dance1") << "no boolean is set, so it stays";
  animator->SetBool("Run", true);
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  animator->AddState({.name = "Emote"});  // no condition: only Play reaches it
  // Run is still true, so the played state loses its place at the next step. Dance1 could stay
  // above only because no boolean held.
  animator->Play("Emote");
  StepFrames(1);
  EXPECT_EQ(animator->currentState(), "Run") << "Run's boolean still holds and takes over";
}

}  // namespace
