// The coin flight that pays a reward: the coins' path, the counter and the moment the gems are
// credited, the stop with the caller's object, display-only runs, overlapping runs and the
// return of the coins to the pool when the component is enabled again.

#include "support/LogCapture.h"
#include "tests/platform/audio/SoundFiles.h"
#include "tests/ui/RewardTestSupport.h"

#include "game/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/ObjectPool.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CoinSprite.h"
#include "ui/MoneyRunningAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;
using Qivo::MoneyRunningAnimation;

// Stands for the screen that plays the flight and runs its routine.
class Caller final : public engine::Component {};

// Compares axis by axis, so a failure names the coordinate that is off, and the test goes on. The
// default tolerance suits a coin that has been placed; a caller checking the end of a tween passes
// a wider one.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two objects share the work. The caller runs the routine that starts the counter and pays, while
// the coins' own routines run on the animation's component. Either side can therefore be disabled
// or destroyed without the other, and several tests below depend on that split. At the default
// duration a run takes 2.2 s: the counter starts at 1.5 s and counts for 0.7 s.
class MoneyRunningAnimationTest : public test::RewardTest {
 protected:
  static constexpr glm::vec3 kStart{540.0f, 1100.0f, 0.0f};

  void SetUp() override {
    RewardTest::SetUp();
    // 8 s long, so every play within a test needs a source of its own and the count of
    // sources is the count of plays.
    sounds.Write("Sounds/coin_reward.wav", test::MakeWav(22050 * 8));
    // The scene is wired inside one batch, the animation's target and counter included, and then
    // gets a frame to settle before a test starts its first run.
    world.BeginBatch();
    sound = GameObject::Create("SoundController")->AddComponent<Qivo::SoundController>();
    GameObject& root = MakeCanvas("WinCanvas").gameObject();
    anim = MakeRect(root, "MoneyRun", {0.0f, 0.0f}, {1080.0f, 1920.0f})
               .gameObject()
               .AddComponent<MoneyRunningAnimation>();
    gemIcon = &MakeImage(root, "imgGem", {-400.0f, 800.0f}, {80.0f, 80.0f}).gameObject();
    counter = MakeRect(root, "txtGem", {-250.0f, 800.0f}, {200.0f, 80.0f})
                  .gameObject()
                  .AddComponent<engine::Text>();
    anim->MoneyRunEndPos = gemIcon;
    anim->txtMoney = counter;
    caller = MakeRect(root, "WinScene").gameObject().AddComponent<Caller>();
    world.EndBatch();
    StepFrames(1);
  }

  // Starts a flight on the caller, counting its finish callback.
  void Run(int money, bool fakeAddMoney, int coins, float randomness = 3.0f,
           float duration = 0.8f) {
    // Play only supplies the routine; its lifetime is the caller's, so an inactive caller cannot
    // carry a run. The order of arguments differs from Run: Play takes the duration before the
    // coin count and the randomness.
    caller->StartRoutine(anim->Play(money, kStart, fakeAddMoney, duration, coins, randomness,
                                    [this] { ++finished; }));
  }
  // How many times "coin_reward" was played.
  int CoinSounds() const {
    // Counts sources that hold the clip, not sources that are still playing, so the number adds up
    // over a whole test and does not fall back between runs. Sources without a clip are skipped.
    const auto sources = sound->gameObject().GetComponents<engine::AudioSource>();
    return static_cast<int>(std::count_if(sources.begin(), sources.end(), [](auto* source) {
      return source->clip() && source->clip()->name() == "coin_reward";
    }));
  }
  glm::vec3 EndPos() const { return gemIcon->transform().position(); }
  // Parked means more than hidden. A coin that has landed is inactive too, but it is still spawned
  // and still listed; only a coin handed back to the pool is despawned and sits under the pool's
  // object.
  bool Parked(const Ref<GameObject>& coin) const {
    return coin && !ObjectPool::IsSpawned(coin.get()) && !coin->activeSelf() && coin->parent() &&
           coin->parent()->name() == "ObjectPool";
  }

  test::SoundFolder sounds;
  Qivo::SoundController* sound = nullptr;
  MoneyRunningAnimation* anim = nullptr;
  GameObject* gemIcon = nullptr;
  engine::Text* counter = nullptr;
  Caller* caller = nullptr;
  // A count rather than a flag, so a callback that came twice would show. Tests that loop over
  // cases set it back to 0 themselves.
  int finished = 0;
};

TEST_F(MoneyRunningAnimationTest, TheGemsRiseByTheRewardWhenTheCounterFinishesNotBefore) {
  StoreGems(250);
  Run(100, /*fakeAddMoney=*/false, 50);
  // 89 frames at 60 per second are 1.483 s, one frame short of the counter's start.
  StepFrames(89);
  EXPECT_EQ(CoinSounds(), 0);
  EXPECT_EQ(counter->text(), "") << "the counter waits for the coins";

  StepFrames(1);  // 1.5 s
  EXPECT_EQ(CoinSounds(), 1);
  EXPECT_EQ(counter->text(), "250");

  std::vector<int> shown;
  // The count lasts 0.7 s, which is 42 frames. Stopping after 41 leaves the crediting frame out,
  // so the balance must still be 250 at each sample.
  for (int frame = 0; frame < 41; ++frame) {
    StepFrames(1);
    shown.push_back(std::stoi(counter->text()));
    ASSERT_EQ(game->Gem(), 250) << "nothing is credited while the counter runs";
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.front(), 250);
  // Index 20 is the 21st of 42 frames, exactly half the time. Out-quad gives 0.75 there, so 250 +
  // 75 = 325; the bound is one lower because truncation can drop a value just under 325.
  EXPECT_GE(shown[20], 324) << "out-quad is three quarters up at half the time";
  // 41 of the 42 frames: 349.94 on the default ease, truncated rather than rounded.
  EXPECT_EQ(shown.back(), static_cast<int>(250.0f + 100.0f * engine::Evaluate(engine::Ease::OutQuad,
                                                                              41.0f / 42.0f)));
  EXPECT_EQ(shown.back(), 349);
  EXPECT_TRUE(gemEvents.empty());
  EXPECT_EQ(finished, 0);

  StepFrames(1);  // 0.7 s of counting
  EXPECT_EQ(counter->text(), "350");
  EXPECT_EQ(game->Gem(), 350);
  // The balance must reach the stored preferences as well as the controller, and listeners get the
  // new total, 350, not the amount added.
  EXPECT_EQ(prefs.GetInt(Qivo::GameController::kGemKey), 350);
  EXPECT_EQ(gemEvents, std::vector<int>{350});
  EXPECT_EQ(finished, 1);

  AdvanceSeconds(1.0);
  EXPECT_EQ(gemEvents.size(), 1u) << "paid once";
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CoinSounds(), 1);
}

// The counter runs to 40 + 100 = 140 while the balance stays at 40. Here the number on screen and
// the stored one differ on purpose, because paying is left to the caller.
TEST_F(MoneyRunningAnimationTest, ADisplayOnlyRunShowsTheNewTotalButCreditsNothing) {
  StoreGems(40);
  Run(100, /*fakeAddMoney=*/true, 10);
  AdvanceSeconds(2.3);
  EXPECT_EQ(counter->text(), "140");
  EXPECT_EQ(game->Gem(), 40);
  EXPECT_TRUE(gemEvents.empty());
  EXPECT_EQ(finished, 1) << "the caller still hears the end";
  EXPECT_EQ(CoinSounds(), 1);
}

// 2147483600 + 100 would pass the largest int by 53. Both the shown number and the balance must
// stop at 2147483647 instead of wrapping to a negative value.
TEST_F(MoneyRunningAnimationTest, ABalanceNearIntMaxCountsUpToIntMaxAndStaysThere) {
  StoreGems(2147483600);
  Run(100, /*fakeAddMoney=*/false, 5);
  AdvanceSeconds(2.3);
  EXPECT_EQ(counter->text(), "2147483647");
  EXPECT_EQ(game->Gem(), 2147483647);
  EXPECT_EQ(finished, 1);
}

TEST_F(MoneyRunningAnimationTest, ADisplayOnlyRunWhoseCallerPaidMeanwhileEndsOnTheStoredBalance) {
  // The win screen's case: the next level pays the score in the frame its counter ends, or
  // just before.
  StoreGems(40);
  // The count would end at 2.2 s, so the payment at 2.0 s lands in the middle of it. The balance
  // is then already 40 + 12 = 52, and adding the reward to it again at the end would show 64.
  Run(12, /*fakeAddMoney=*/true, 3);
  AdvanceSeconds(2.0);
  game->SetGem(game->Gem() + 12);
  AdvanceSeconds(0.3);
  EXPECT_EQ(game->Gem(), 52);
  EXPECT_EQ(counter->text(), "52") << "the reward was counted on top of its own payment";
  EXPECT_EQ(finished, 1);
}

TEST_F(MoneyRunningAnimationTest, DisablingTheCallerBeforeTheCounterStopsThePaymentNotTheCoins) {
  struct Case {
    double disableAfter;
    bool paid;
  };
  // The counter starts at 1.5 s; from then on the count runs on its own.
  const Case cases[] = {{1.0, false}, {1.45, false}, {1.6, true}};
  // A running total, because the sources of earlier cases still hold the clip. Only a case whose
  // counter starts adds a play, since the sound comes with the counter.
  int sounds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "caller disabled after " << c.disableAfter << " s");
    // Switching the animation off and on empties its coin list, so the six coins checked below
    // belong to this case alone. The caller was left disabled by the case before and must be
    // active again to run a routine.
    anim->gameObject().SetActive(false);
    anim->gameObject().SetActive(true);
    caller->gameObject().SetActive(true);
    StoreGems(500);
    counter->SetText("500");
    gemEvents.clear();
    finished = 0;

    Run(70, /*fakeAddMoney=*/false, 6);
    AdvanceSeconds(c.disableAfter);
    caller->gameObject().SetActive(false);
    // Each case lasts 3 s in all, well past the 2.2 s end, so a payment that was merely late would
    // be seen as well.
    AdvanceSeconds(3.0 - c.disableAfter);

    sounds += c.paid ? 1 : 0;
    EXPECT_EQ(CoinSounds(), sounds);
    EXPECT_EQ(game->Gem(), c.paid ? 570 : 500);
    EXPECT_EQ(gemEvents.size(), c.paid ? 1u : 0u);
    EXPECT_EQ(counter->text(), c.paid ? "570" : "500");
    EXPECT_EQ(finished, c.paid ? 1 : 0);
    ASSERT_EQ(anim->items().size(), 6u) << "the coins fly on the animation's own component";
    for (const auto& coin : anim->items()) EXPECT_FALSE(coin->activeSelf()) << "landed";
  }
}

TEST_F(MoneyRunningAnimationTest, TheScatterIsInScatterUnitsOfTheCoinsCanvas) {
  // The same flight spreads as far on the reference layout whatever the window's pixels.
  struct Case {
    glm::ivec2 screen;
    float scatterUnit;
    float widestPixels;  // randomness 3 in scatter units, as screen pixels
  };
  // The limit is randomness times scatter unit times the canvas scale: 3 x 100 = 300 pixels at
  // full size, and half of that, 150, in a window of half the width and height.
  const Case cases[] = {
      {{1080, 1920}, 1.0f, 3.0f}, {{1080, 1920}, 100.0f, 300.0f}, {{540, 960}, 100.0f, 150.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.screen.x << "x" << c.screen.y << " unit " << c.scatterUnit);
    SetScreen(c.screen);
    anim->scatterUnit = c.scatterUnit;
    StepFrames(1);
    float widest = 0.0f;
    // The scatter is random, so one coin proves little. Twelve flights with two axes each give 24
    // offsets, and the widest of them is compared with the limit.
    for (int flight = 0; flight < 12; ++flight) {
      Run(0, /*fakeAddMoney=*/true, 1, /*randomness=*/3.0f);
      StepFrames(1);
      // The list is not reclaimed between flights, so it grows by one each time and the newest
      // coin is the last.
      const Ref<GameObject> coin = anim->items().back();
      AdvanceSeconds(0.5);  // the scatter, before the coin turns for the counter
      const glm::vec3 offset = coin->transform().position() - kStart;
      widest = std::max({widest, std::abs(offset.x), std::abs(offset.y)});
      AdvanceSeconds(2.5);
    }
    EXPECT_LE(widest, c.widestPixels * 1.001f);
    // The lower bound catches a unit that is ignored: with a unit of 100 left out, no offset could
    // pass 3 pixels, far below the 150 asked for.
    EXPECT_GE(widest, c.widestPixels * 0.5f);
  }
}

TEST_F(MoneyRunningAnimationTest, ACoinScattersTurnsThenFliesShrinkingAndUprightIntoTheCounter) {
  Run(10, false, 1, /*randomness=*/40.0f, /*duration=*/0.8f);
  EXPECT_TRUE(anim->items().empty()) << "even the first coin waits a frame";
  StepFrames(1);
  ASSERT_EQ(anim->items().size(), 1u);
  const Ref<GameObject> coin = anim->items()[0];
  EXPECT_EQ(coin->parent(), &anim->gameObject());
  EXPECT_TRUE(ObjectPool::IsSpawned(coin.get()));
  ExpectNear(coin->transform().position(), kStart);
  // One random factor scales all axes, so the coin keeps its shape. The value is kept to show
  // below that the scatter moves and turns the coin without resizing it.
  const glm::vec3 scale = coin->transform().localScale();
  EXPECT_GE(scale.x, 0.6f);
  EXPECT_LE(scale.x, 1.0f);
  EXPECT_FLOAT_EQ(scale.y, scale.x) << "the template's scale, times one draw";

  AdvanceSeconds(0.5);  // the scatter
  const glm::vec3 scattered = coin->transform().position();
  EXPECT_LE(std::abs(scattered.x - kStart.x), 40.0f);
  EXPECT_LE(std::abs(scattered.y - kStart.y), 40.0f);
  EXPECT_GT(glm::length(scattered - kStart), 0.5f);
  EXPECT_NEAR(scattered.z, kStart.z, 1e-4f);
  const glm::vec3 turned = coin->transform().eulerAngles();
  // An angle of almost zero can come back as 359.99. Adding 1 before taking the remainder brings
  // both sides of zero close to 1, so one comparison covers them.
  EXPECT_NEAR(std::fmod(turned.x + 1.0f, 360.0f), 1.0f, 1e-2f) << "turned about z only";
  EXPECT_NEAR(std::fmod(turned.y + 1.0f, 360.0f), 1.0f, 1e-2f);
  EXPECT_EQ(coin->transform().localScale(), scale);

  AdvanceSeconds(0.3);  // shrunk; still on the way
  // The shrink ends at a fixed 0.3, whatever scale the coin was drawn with, and it is over before
  // the coin arrives.
  EXPECT_NEAR(coin->transform().localScale().x, 0.3f, 1e-4f);
  EXPECT_TRUE(coin->activeSelf());
  const float left = glm::length(EndPos() - coin->transform().position());
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(left, glm::length(EndPos() - scattered));

  AdvanceSeconds(0.5);  // 0.8 s of flight
  ExpectNear(coin->transform().position(), EndPos(), 1e-2f);
  const glm::quat upright = coin->transform().rotation();
  // A quaternion and its negative are the same rotation, so the size of w is what counts; a value
  // near 1 means no turn is left.
  EXPECT_GT(std::abs(upright.w), 1.0f - 1e-5f);
  EXPECT_FALSE(coin->activeSelf()) << "landed";
  ASSERT_EQ(anim->items().size(), 1u) << "a landed coin stays listed";
  EXPECT_TRUE(ObjectPool::IsSpawned(coin.get())) << "and out of the pool";
}

TEST_F(MoneyRunningAnimationTest, CoinsLeaveTwentyMillisecondsApartEachWithItsOwnScatter) {
  // Without a target the coins stay where they scattered, so all can be looked at together.
  anim->MoneyRunEndPos = nullptr;
  test::LogCapture log;
  Run(10, false, 10, /*randomness=*/40.0f);
  StepFrames(1);
  // The first coin appears on the first frame, and the later ones follow the clock rather than the
  // frame count, so some frames release two coins and others one.
  EXPECT_EQ(anim->items().size(), 1u);
  StepFrames(9);  // 0.167 s: the ninth coin left at 0.16 s, the tenth leaves at 0.18 s
  EXPECT_EQ(anim->items().size(), 9u);
  StepFrames(1);
  ASSERT_EQ(anim->items().size(), 10u);

  AdvanceSeconds(0.5);  // every scatter is over
  std::vector<glm::vec3> places;
  for (const auto& coin : anim->items()) {
    const glm::vec3 p = coin->transform().position();
    EXPECT_LE(std::abs(p.x - kStart.x), 40.0f);
    EXPECT_LE(std::abs(p.y - kStart.y), 40.0f);
    // Each coin is compared with all those before it, which covers every pair; coins sharing one
    // random draw would lie on top of each other.
    for (const glm::vec3& other : places) EXPECT_GT(glm::length(p - other), 1e-3f);
    places.push_back(p);
  }
}

TEST_F(MoneyRunningAnimationTest, EnablingAgainHandsEveryCoinOfTheLastRunBackToThePool) {
  Run(10, false, 5);
  AdvanceSeconds(3.0);
  // A copy, because enabling empties the animation's own list while the test still needs the
  // coins.
  const std::vector<Ref<GameObject>> previous = anim->items();
  ASSERT_EQ(previous.size(), 5u);

  anim->gameObject().SetActive(false);
  EXPECT_EQ(anim->items().size(), 5u) << "only enabling reclaims";
  anim->gameObject().SetActive(true);
  EXPECT_TRUE(anim->items().empty());
  for (const auto& coin : previous) EXPECT_TRUE(Parked(coin));

  Run(10, false, 1);
  StepFrames(1);
  ASSERT_EQ(anim->items().size(), 1u);
  const Ref<GameObject> reused = anim->items()[0];
  EXPECT_NE(std::find(previous.begin(), previous.end(), reused), previous.end())
      << "a parked coin is handed out again";
  EXPECT_TRUE(reused->activeSelf());
  EXPECT_EQ(reused->parent(), &anim->gameObject());
  ExpectNear(reused->transform().position(), kStart);
  // The coin was shrunk to 0.3 on its last flight. Scaling that leftover by a factor of at most 1
  // could not reach 0.6, so this fails unless the template's scale is restored.
  EXPECT_GE(reused->transform().localScale().x, 0.6f) << "from the template's scale again";
}

TEST_F(MoneyRunningAnimationTest, CoinsReclaimedInFlightAreLeftAloneByTheirOldRoutines) {
  Run(10, false, 3);
  AdvanceSeconds(0.8);  // in flight
  const std::vector<Ref<GameObject>> flying = anim->items();
  ASSERT_EQ(flying.size(), 3u);
  // Disabling the component alone keeps its routines running.
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  EXPECT_TRUE(anim->items().empty());
  std::vector<glm::vec3> parkedAt;
  for (const auto& coin : flying) {
    EXPECT_TRUE(Parked(coin));
    parkedAt.push_back(coin->transform().position());
  }
  StepFrames(2);
  // Their tweens went with them: they stay where they were parked.
  for (size_t i = 0; i < flying.size(); ++i)
    ExpectNear(flying[i]->transform().position(), parkedAt[i]);

  // A new run takes the same coins; the old routines would deactivate them at about 1.3 s.
  Run(10, false, 3);
  // About 1.53 s after the first run began, so its old routines would have ended by now, but only
  // 0.7 s into the new run, whose coins land at 1.3 s at the earliest. An inactive coin here would
  // be the work of an old routine.
  AdvanceSeconds(0.7);
  ASSERT_EQ(anim->items().size(), 3u);
  for (const auto& coin : anim->items()) {
    EXPECT_NE(std::find(flying.begin(), flying.end(), coin), flying.end());
    EXPECT_TRUE(coin->activeSelf()) << "the new run's coin is still on its way";
  }
  AdvanceSeconds(1.0);
  for (const auto& coin : anim->items()) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(MoneyRunningAnimationTest, EdgeRunsNoRewardAndNoCoins) {
  struct Case {
    const char* name;
    int money;
    int coins;
    int shown;
  };
  // Zero money still sends its five coins and goes through the full ending; zero coins still pays,
  // 300 + 25 = 325. Neither case may cut the run short or skip the callback.
  const Case cases[] = {{"zero money", 0, 5, 300}, {"no coins", 25, 0, 325}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    anim->gameObject().SetActive(false);
    anim->gameObject().SetActive(true);
    StoreGems(300);
    gemEvents.clear();
    finished = 0;
    Run(c.money, /*fakeAddMoney=*/false, c.coins);
    AdvanceSeconds(1.0);
    EXPECT_EQ(anim->items().size(), static_cast<size_t>(c.coins));
    AdvanceSeconds(1.3);
    EXPECT_EQ(counter->text(), std::to_string(c.shown));
    EXPECT_EQ(game->Gem(), c.shown);
    EXPECT_EQ(gemEvents, std::vector<int>{c.shown}) << "written even when unchanged";
    EXPECT_EQ(finished, 1);
  }
}

// The second count begins at 1.8 s, when the balance is still 100, and ends at 2.5 s, after the
// first has paid at 2.2 s. A total fixed at its start would be 120 and would lose the first
// reward; adding to the balance at the end gives 170.
TEST_F(MoneyRunningAnimationTest, OverlappingRunsEachPayTheirOwnAtTheirOwnEnd) {
  StoreGems(100);
  Run(50, false, 4);
  AdvanceSeconds(0.3);
  Run(20, false, 3);
  AdvanceSeconds(1.95);  // 2.25 s: the first run's count is over, the second's is not
  EXPECT_EQ(game->Gem(), 150);
  EXPECT_EQ(finished, 1);
  AdvanceSeconds(0.3);
  EXPECT_EQ(game->Gem(), 170);
  EXPECT_EQ(counter->text(), "170");
  EXPECT_EQ(gemEvents, (std::vector<int>{150, 170}));
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(anim->items().size(), 7u) << "the runs share the list";
}

TEST_F(MoneyRunningAnimationTest, WithoutTargetOrCounterTheCoinsShrinkInPlaceAndTheRewardIsPaid) {
  anim->MoneyRunEndPos = nullptr;
  anim->txtMoney = nullptr;
  counter->SetText("untouched");
  StoreGems(10);
  test::LogCapture log;
  Run(5, false, 1, 40.0f);
  EXPECT_TRUE(log.Contains("no MoneyRunEndPos"));
  // Just past the 0.5 s scatter, so the position taken here is the coin's resting place and must
  // not change afterwards, though the coin still shrinks.
  AdvanceSeconds(0.55);
  ASSERT_EQ(anim->items().size(), 1u);
  const Ref<GameObject> coin = anim->items()[0];
  const glm::vec3 scattered = coin->transform().position();
  AdvanceSeconds(2.0);
  ExpectNear(coin->transform().position(), scattered);
  EXPECT_NEAR(coin->transform().localScale().x, 0.3f, 1e-4f);
  EXPECT_EQ(counter->text(), "untouched");
  EXPECT_EQ(game->Gem(), 15);
  EXPECT_EQ(finished, 1);
}

// The routine belongs to the caller, so it outlives the component that made it. It must not need
// the animation after each wait, yet still has to pay 10 + 5 and call back once. The counter is a
// separate object that still exists, and it stays empty.
TEST_F(MoneyRunningAnimationTest, TheCallerIsPaidAndCalledBackEvenIfTheAnimationGoes) {
  StoreGems(10);
  Run(5, false, 4);
  AdvanceSeconds(0.5);
  engine::Destroy(&anim->gameObject());
  AdvanceSeconds(2.0);
  EXPECT_EQ(counter->text(), "") << "the counter the animation was given is left alone";
  EXPECT_EQ(game->Gem(), 15);
  EXPECT_EQ(finished, 1);
}

// Only the coins need the animation's object to be active, since their routines run there. The
// caller's routine goes on, counts up to 15 and pays, and the missing coins are reported once for
// the run, not twenty times.
TEST_F(MoneyRunningAnimationTest, AnInactiveAnimationSendsNoCoinsButStillPays) {
  anim->gameObject().SetActive(false);
  StoreGems(10);
  test::LogCapture log;
  Run(5, false, 20);
  EXPECT_EQ(log.lines.size(), 1u) << "one line, not one per coin";
  EXPECT_TRUE(log.Contains("no coins fly"));
  AdvanceSeconds(2.3);
  EXPECT_TRUE(anim->items().empty());
  EXPECT_EQ(counter->text(), "15");
  EXPECT_EQ(game->Gem(), 15);
}

TEST_F(MoneyRunningAnimationTest, TheDefaultCoinIsTheGoldCoinImageAndLetsTapsThrough) {
  Run(1, false, 1);
  StepFrames(1);
  ASSERT_EQ(anim->items().size(), 1u);
  GameObject& coin = *anim->items()[0];
  EXPECT_EQ(coin.name(), "Coin");
  auto* image = coin.GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite().texture, Qivo::CoinSprite().texture);
  // The coins fly over the screen's buttons, so an image that took raycasts could swallow a tap
  // meant for what lies beneath.
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_EQ(image->rectTransform().sizeDelta(), glm::vec2(MoneyRunningAnimation::kDefaultCoinSize));
}

}  // namespace
