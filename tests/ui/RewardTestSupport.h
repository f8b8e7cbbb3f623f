#pragma once
// Shared set-up for the reward animation tests: the UI test world with an in-memory preference
// store and a game controller that holds the gem balance (disabled: its own start, loading a
// level, is not what these tests are about), and a record of every OnGemChanged.

#include "tests/platform/ui/UiTestSupport.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/io/PreferenceStore.h"

#include <vector>

namespace test {

class RewardTest : public UiTest {
 protected:
  engine::PreferenceStore& prefs = world.AddSystem<engine::PreferenceStore>();
  Qivo::GameController* game = nullptr;
  // Every balance OnGemChanged reported since the test began.
  std::vector<int> gemEvents;

  void SetUp() override {
    UiTest::SetUp();
    game = engine::GameObject::Create("GameController")->AddComponent<Qivo::GameController>();
    game->SetEnabled(false);
    gemToken_ = Qivo::GameController::OnGemChanged.Subscribe(
        [this](int gems) { gemEvents.push_back(gems); });
  }
  void TearDown() override { Qivo::GameController::OnGemChanged.Unsubscribe(gemToken_); }

  // Sets the stored balance without raising OnGemChanged, as a balance saved by an earlier run.
  void StoreGems(int gems) { prefs.SetInt(Qivo::GameController::kGemKey, gems); }

 private:
  engine::EventToken gemToken_ = 0;
};

}  // namespace test
