// The treasure room's key counter on the in-game screen: hidden until the room is handed a key
// count (which the level loop does only when the room is enabled), then "keys/3".

#include "meta/ChestTreasureController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(ChestTreasureControllerTest, TheKeyCounterShowsWithTheFirstCountAndFollowsIt) {
  engine::World world{engine::WorldConfig{.seed = 1}};
  engine::GameObject* counter = engine::GameObject::Create("keyCounter");
  engine::GameObject* label = engine::GameObject::Create("txtKeys", counter);
  engine::RectTransform::Of(*label);
  auto* text = label->AddComponent<engine::Text>();
  counter->SetActive(false);
  auto* room = engine::GameObject::Create("Room")->AddComponent<Qivo::ChestTreasureController>();
  room->keyCounter = engine::Ref<engine::GameObject>(counter);
  room->txtKeys = engine::Ref<engine::Text>(text);
  world.Frame(1.0 / 60.0);
  EXPECT_FALSE(counter->activeSelf()) << "no count handed over yet";

  room->SetChestTreasureKeys(0);
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_EQ(text->text(), "0/3");
  room->SetChestTreasureKeys(4);
  EXPECT_EQ(text->text(), "4/3") << "a fourth key shows as collected, not capped";
  EXPECT_EQ(room->shownKeys(), 4);
}

}  // namespace
