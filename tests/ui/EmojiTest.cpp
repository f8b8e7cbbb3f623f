// The emotion icons above a character: each pops up from nothing, holds for a second and
// shrinks away, at the scale the first icon had, without hiding the others.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "ui/Emoji.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using Qivo::Emoji;
using Qivo::EmojiType;

// Drives the emotion icons through simulated time and reads back only each icon's active flag and
// local scale. SetUp fills the list and gives the first two icons different scales before it steps
// a single frame, so every test starts with the icons registered and down. The accessors then
// index that list by position, which makes the order in SetUp part of the fixture: a new type has
// to go at the end.
class EmojiTest : public test::EngineTest {
 protected:
  static constexpr glm::vec3 kScale{0.4f, 0.4f, 0.4f};

  void SetUp() override {
    GameObject* character = GameObject::Create("Character");
    emoji = character->AddComponent<Emoji>();
    for (EmojiType type : {EmojiType::Smile, EmojiType::Cry, EmojiType::Angry}) {
      GameObject* icon =
          GameObject::Create("Icon" + std::to_string(static_cast<int>(type)), character);
      emoji->emojies.push_back({type, icon});
    }
    smile().transform().SetLocalScale(kScale);
    cry().transform().SetLocalScale({2.0f, 2.0f, 2.0f});  // only the first one's scale counts
    StepFrames(1);
  }
  GameObject& smile() const { return *emoji->emojies[0].Go; }
  GameObject& cry() const { return *emoji->emojies[1].Go; }
  GameObject& angry() const { return *emoji->emojies[2].Go; }

  Emoji* emoji = nullptr;
};

TEST_F(EmojiTest, BeforeTheFirstFrameEveryIconIsHiddenAtTheFirstIconsScale) {
  EXPECT_EQ(emoji->scale(), kScale);
  for (const auto& pair : emoji->emojies) {
    EXPECT_FALSE(pair.Go->activeSelf());
    EXPECT_EQ(pair.Go->transform().localScale(), kScale);
  }
}

TEST_F(EmojiTest, AnIconPopsUpHoldsAndShrinksAway) {
  emoji->Show(EmojiType::Cry);
  EXPECT_TRUE(cry().activeSelf());
  EXPECT_EQ(cry().transform().localScale(), glm::vec3(0.0f));
  // Half of the 0.2 s pop-up. A straight ramp to 0.4 would stand at 0.2 here, so the lower bound
  // asks for growth that is fast at first.
  AdvanceSeconds(0.1);
  EXPECT_GT(cry().transform().localScale().x, 0.2f);
  EXPECT_LT(cry().transform().localScale().x, 0.4f);
  AdvanceSeconds(0.1);
  EXPECT_EQ(cry().transform().localScale(), kScale);
  AdvanceSeconds(0.8);  // held for the rest of the second
  EXPECT_EQ(cry().transform().localScale(), kScale);
  AdvanceSeconds(0.1);
  EXPECT_LT(cry().transform().localScale().x, 0.4f);
  EXPECT_TRUE(cry().activeSelf());
  // 1.22 s since the call: a little over the 0.1 s still due, so that the frame that hides the
  // icon has surely run.
  AdvanceSeconds(0.12);
  EXPECT_FALSE(cry().activeSelf());
  EXPECT_EQ(cry().transform().localScale(), kScale) << "ready for the next show";
  EXPECT_FALSE(smile().activeSelf());
  EXPECT_FALSE(angry().activeSelf());
}

TEST_F(EmojiTest, TwoTypesWithinASecondAreUpTogether) {
  emoji->Show(EmojiType::Smile);
  AdvanceSeconds(0.5);
  emoji->Show(EmojiType::Angry);
  // The smile is 0.8 s old and the angry icon 0.3 s, so both are past their pop-up and inside
  // their hold.
  AdvanceSeconds(0.3);
  EXPECT_TRUE(smile().activeSelf());
  EXPECT_TRUE(angry().activeSelf());
  EXPECT_EQ(smile().transform().localScale(), kScale);
  EXPECT_EQ(angry().transform().localScale(), kScale);
  AdvanceSeconds(0.5);  // 1.3 s: the smile is done, the angry one still held
  EXPECT_FALSE(smile().activeSelf());
  EXPECT_TRUE(angry().activeSelf());
}

TEST_F(EmojiTest, ATypeWithoutAnEntryShowsNothing) {
  // SetUp lists no Power entry, so the lookup finds nothing.
  emoji->Show(EmojiType::Power);
  StepFrames(1);
  for (const auto& pair : emoji->emojies) EXPECT_FALSE(pair.Go->activeSelf());
}

TEST_F(EmojiTest, HideTakesEveryIconDownAtOnceAndTheRunningShowEndsHidden) {
  emoji->Show(EmojiType::Smile);
  emoji->Show(EmojiType::Cry);
  AdvanceSeconds(0.1);
  emoji->Hide();
  for (const auto& pair : emoji->emojies) {
    EXPECT_FALSE(pair.Go->activeSelf());
    EXPECT_EQ(pair.Go->transform().localScale(), kScale);
  }
  // Longer than a whole show, so a run that Hide failed to stop would have touched the icon again
  // by now.
  AdvanceSeconds(1.5);
  EXPECT_FALSE(smile().activeSelf());
  EXPECT_EQ(smile().transform().localScale(), kScale);
}

}  // namespace
