// Stored counters already at INT_MAX (a long-lived or edited store): one more level, gem, game
// or offer count stays at INT_MAX instead of wrapping, and the level texts say so.

#include "support/GameTest.h"

#include "platform/core/Saturating.h"
#include "platform/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GameState;

constexpr int kMax = std::numeric_limits<int>::max();

class CountersAtIntMaxTest : public test::LevelLoopTest {
 protected:
  void StoreEveryCounterAtIntMax() {
    for (const char* key :
         {"GAME_LEVEL", "GAME_GEM", "GAME_TRACK_LEVELS_PLAYED_TO_SHOW_UNLOCK_SHOP_ITEM",
          "GAME_TRACK_LEVELS_PLAYED_TO_SHOW_ONE_TIME_OFFER", "QivoSauce_GameCount"})
      engine::PlayerPrefs::SetInt(key, kMax);
  }
};

TEST_F(CountersAtIntMaxTest, PlayingAndFinishingALevelKeepsEveryCounterAtIntMax) {
  StoreEveryCounterAtIntMax();
  test::TraceCapture trace;
  StartLoop();
  EXPECT_EQ(screen->txtLevel->text(), "LEVEL 2147483647");
  EXPECT_EQ(start->txtLevel->text(), "LEVEL 2147483647");
  RaiseGameReady();
  Tap();
  StepFrames(2);
  ASSERT_EQ(state(), GameState::PLAY);
  EXPECT_EQ(Pref("QivoSauce_GameCount"), kMax) << "the game count of the level just started";

  game->SetScore(35);
  game->NextLevel();
  EXPECT_EQ(game->Level(), kMax);
  EXPECT_EQ(game->Gem(), kMax);
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), kMax);
  EXPECT_EQ(game->TrackLevelShowOneTimeOffer(), kMax);
  EXPECT_EQ(screen->txtLevel->text(), "LEVEL 2147483647");
  EXPECT_EQ(trace.Events("gem").back(), R"({"ev":"gem","value":2147483647})");
}

}  // namespace
