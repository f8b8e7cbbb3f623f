// The gem counter: it shows the stored balance when enabled, follows every change of it (hidden
// or not) and is never called once destroyed.

#include "support/LogCapture.h"
#include "tests/ui/RewardTestSupport.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/GemUpdater.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using Qivo::GameController;
using Qivo::GemUpdater;

class GemUpdaterTest : public test::RewardTest {
 protected:
  // A counter text with its updater, as the screens carry it.
  GemUpdater& MakeCounter(const char* name = "txtGem") {
    GameObject& object = MakeRect(MakeCanvas("Canvas").gameObject(), name).gameObject();
    text = object.AddComponent<engine::Text>();
    return *object.AddComponent<GemUpdater>();
  }

  engine::Text* text = nullptr;
};

TEST_F(GemUpdaterTest, ShowsTheStoredBalanceWhenEnabledAndFollowsEveryChange) {
  StoreGems(1234567);
  GemUpdater& counter = MakeCounter();
  EXPECT_EQ(counter.txtMoney(), text);
  EXPECT_EQ(text->text(), "1234567") << "no separators";

  game->SetGem(40);
  EXPECT_EQ(text->text(), "40");

  counter.gameObject().SetActive(false);
  game->SetGem(75);
  EXPECT_EQ(text->text(), "75") << "a hidden counter keeps following";
  StoreGems(90);  // changed behind the event's back
  counter.gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "90") << "enabling reads the balance again";

  counter.SetMoney(-5);
  EXPECT_EQ(text->text(), "-5");
}

TEST_F(GemUpdaterTest, ADestroyedCounterIsNeverCalledAgain) {
  GemUpdater& first = MakeCounter("first");
  engine::Text* firstText = text;
  GemUpdater& second = MakeCounter("second");
  game->SetGem(5);
  EXPECT_EQ(firstText->text(), "5");
  EXPECT_EQ(text->text(), "5");

  // Only the updater goes; its text stays, so a call after the destroy would show.
  engine::Destroy(&first);
  StepFrames(1);
  game->SetGem(6);
  EXPECT_EQ(firstText->text(), "5");
  EXPECT_EQ(text->text(), "6");

  engine::Destroy(&second.gameObject());
  StepFrames(1);
  // With its object gone too, a handler left behind would touch freed memory, which the
  // sanitizer build reports.
  game->SetGem(7);
}

TEST_F(GemUpdaterTest, WithoutATextItSaysSoAndShowsNothing) {
  test::LogCapture log;
  GameObject* bare = GameObject::Create("bare");
  GemUpdater* counter = bare->AddComponent<GemUpdater>();
  EXPECT_TRUE(log.Contains("has no Text"));
  EXPECT_EQ(counter->txtMoney(), nullptr);
  game->SetGem(3);  // and does not crash
  EXPECT_EQ(game->Gem(), 3);
}

}  // namespace
