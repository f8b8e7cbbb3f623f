// The win screen on the wired level loop with the scripted ad network: the reward texts and the
// two ways on (the counter shown for the next-level button, the tripled reward paid at the end
// of the coin flight after a video), the video button failing and coming back, the order in
// which the treasure room, the shop offer and the one-time offer follow a win, the gift bar's
// values and the choice of the item to offer.

#include "tests/ui/EndScreenTestSupport.h"

#include "meta/ChestTreasureRoom.h"
#include "meta/OneTimeOfferController.h"
#include "meta/ShopCatalogue.h"
#include "meta/ShopItem.h"
#include "meta/ShopManager.h"
#include "meta/ShopOfferController.h"
#include "platform/ui/CanvasGroup.h"
#include "services/JsonUtils.h"
#include "services/QivoSauce.h"
#include "ui/MoneyRunningAnimation.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using Qivo::GameState;
using Qivo::WinScene;
using test::Click;
using test::Shown;

// BuildShop makes this many items and Lock walks the same range, so the stored list and the shop
// agree. Indexes a test locks must lie below it.
constexpr int kCatalogueSize = 10;
// Frames of 1/60 s, written out so a changed constant shows up here.
constexpr int kFrames2s = 120;    // the default delay of the next-level button
// The coin flight runs 1.5 s before the counter starts, and the counter runs 0.7 s: 2.2 x 60 =
// 132.
constexpr int kFrames2_2s = 132;  // from a leaving press to the close

// Drives the win screen through the game's own state changes: a test sets switches, stored items
// and counters first, then calls Win, then steps time and presses buttons. Whatever the screen
// reads at its opening must therefore be in place before Win.
class WinSceneTest : public test::EndScreenTest {
 protected:
  void SetUp() override {
    EndScreenTest::SetUp();
    BuildShop();
    BuildLoop();
    // The three offers start switched off, so a plain win leads straight to the next level. Tests
    // about offers call Settings again before they win.
    Settings(Qivo::DevelopmentMode::RELEASE, false, false, false);
    BuildScreens();
    StepFrames(40);
    // Subscribed after the screens are built and settled, so gems holds what happens from the
    // ready signal on.
    gemToken_ = Qivo::GameController::OnGemChanged.Subscribe([this](int v) { gems.push_back(v); });
    RaiseGameReady();
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while the handler captures this: left
    // subscribed, it would write into a destroyed vector during a later test.
    Qivo::GameController::OnGemChanged.Unsubscribe(gemToken_);
    EndScreenTest::TearDown();
  }

  // Builds a fresh config and replaces the current one whole, so switches not passed here fall
  // back to their defaults and nothing carries over from an earlier call.
  static void Settings(Qivo::DevelopmentMode mode, bool chest, bool shopOffer, bool oneTimeOffer) {
    Qivo::QivoGameConfig config;
    config.DevMode = mode;
    config.EnableChestTreasure = chest;
    config.EnableShopOffer = shopOffer;
    config.EnableOneTimeOffer = oneTimeOffer;
    Qivo::QivoBehaviour::Instance()->SetConfig(std::move(config));
  }

  // A level won with `score`.
  void Win(int score) {
    // The score is set between start and win because the screen shows it as soon as the state is
    // WIN. The ASSERTs leave this helper alone, not the calling test, which must check for a fatal
    // failure itself if it has to stop.
    game->StartGame();
    ASSERT_EQ(state(), GameState::PLAY);
    game->SetScore(score);
    game->WinGame();
    ASSERT_EQ(state(), GameState::WIN);
  }

  // A level won with the shop offer due (its counter one short of the 5 levels), then the gift
  // bar's 1 s, after which the offer is open.
  void WinIntoTheShopOffer() {
    // With the switch on and an item locked, a counter of 4 makes this win the fifth of 5 and the
    // offer is due. Callers must arrange both first, or the last ASSERT fails. The 1.1 s are the
    // bar's 1 s and a small margin.
    game->SetTrackLevelShowUnlockShopItem(4);
    Win(5);
    AdvanceSeconds(1.1);
    ASSERT_TRUE(shopOffer->isShowing());
  }

  // A catalogue of kCatalogueSize items on one page; every item is unlocked but `locked`.
  void Lock(const std::vector<int>& locked) {
    // The preference holds the unlocked items, so the complement is stored: Lock({4, 6, 9}) writes
    // 0, 1, 2, 3, 5, 7, 8, and Lock({}) writes all ten.
    std::vector<int> unlocked;
    for (int i = 0; i < kCatalogueSize; ++i)
      if (std::find(locked.begin(), locked.end(), i) == locked.end()) unlocked.push_back(i);
    engine::PlayerPrefs::SetString(Qivo::ShopCatalogue::SHOP_DATA_KEY,
                                   Qivo::JsonUtils::SerializeObject(unlocked));
  }
  void Decline(const std::vector<int>& declined) { WinScene::SetIgnoreShopItems(declined); }

  // Which offer popup is open: "room", "shop", "one-time", or "" for none.
  std::string OpenPopup() const {
    // Also guards the rule that two offers are not open together. If they are, the test fails but
    // goes on, with the later name in the list as the result.
    std::string open;
    for (const auto& [name, showing] :
         {std::pair{"room", room->isShowing()}, std::pair{"shop", shopOffer->isShowing()},
          std::pair{"one-time", oneTime->isShowing()}}) {
      if (!showing) continue;
      EXPECT_TRUE(open.empty()) << open << " and " << name << " are open together";
      open = name;
    }
    return open;
  }
  // Lets the sequence run, closing each popup as a player who declines would, and gives the
  // popups in the order they opened.
  std::vector<std::string> RunOffers() {
    std::vector<std::string> seen;
    // Three popups and one last look that finds none make four steps. The limit also ends the loop
    // if a popup keeps coming back, and the repeated name then shows in the result.
    for (int step = 0; step < 4; ++step) {
      AdvanceSeconds(1.2);  // the gift bar fills for 1 s before the shop offer
      const std::string open = OpenPopup();
      if (open.empty()) break;
      seen.push_back(open);
      // Hide is called on the popup itself, so there is no need to wait for a no-thanks button
      // that appears after a delay.
      if (open == "room") room->Hide();
      if (open == "shop") shopOffer->Hide();
      if (open == "one-time") oneTime->Hide();
    }
    return seen;
  }

  WinScene* win = nullptr;
  engine::Text* gemCounter = nullptr;
  Qivo::ChestTreasureRoom* room = nullptr;
  Qivo::ShopOfferController* shopOffer = nullptr;
  Qivo::OneTimeOfferController* oneTime = nullptr;
  std::vector<int> gems;

 private:
  // Before the loop, so the level controller listens to this shop.
  void BuildShop() {
    // One page holds all the items, because the tests name an item by its index across the whole
    // shop.
    GameObject* root = GameObject::Create("Shop");
    root->AddComponent<Qivo::ShopManager>();
    GameObject* page = GameObject::Create("Page", root);
    for (int i = 0; i < kCatalogueSize; ++i)
      GameObject::Create("Item" + std::to_string(i), page)->AddComponent<Qivo::ShopItem>();
  }

  static Ref<engine::Button> MakeButton(GameObject& parent, const char* name) {
    // No position or size is set: the tests press these buttons through Click, by reference, not
    // with a tap at a point on the screen.
    GameObject* object = GameObject::Create(name, &parent);
    object->AddComponent<engine::Image>();
    return Ref<engine::Button>(object->AddComponent<engine::Button>());
  }
  template <class T>
  static T& Popup(GameObject& canvas, const char* name, GameObject*& panel) {
    // The component sits on the holder and the panel is a child, so hiding the panel does not
    // switch off the component. The panel comes back through the reference parameter, and the
    // caller must store it before the next call overwrites it.
    GameObject* holder = GameObject::Create(name, &canvas);
    panel = GameObject::Create("panel", holder);
    return *holder->AddComponent<T>();
  }

  // The win screen, the gem counter its coin flight runs to, and the three offer popups.
  void BuildScreens() {
    // The wiring runs in the callback because the counter, the flight's end point and the popups
    // all need the canvas that is handed over there.
    win = &BuildScreen<WinScene>("WinScene", [this](WinScene& screen, GameObject& canvas) {
      gemCounter = GameObject::Create("txtGem", &canvas)->AddComponent<engine::Text>();
      screen.moneyRunAnim->txtMoney = Ref<engine::Text>(gemCounter);
      screen.moneyRunAnim->MoneyRunEndPos = GameObject::Create("imgGem", &canvas);

      GameObject* panel = nullptr;
      room = &Popup<Qivo::ChestTreasureRoom>(canvas, "ChestTreasureRoom", panel);
      room->container = panel;
      room->btnClose = MakeButton(*panel, "btnClose");
      shopOffer = &Popup<Qivo::ShopOfferController>(canvas, "ShopOffer", panel);
      shopOffer->container = panel;
      shopOffer->btnUnlockRewardVideo = MakeButton(*panel, "btnUnlockRewardVideo");
      shopOffer->btnNoThanks = MakeButton(*panel, "btnNoThanks");
      oneTime = &Popup<Qivo::OneTimeOfferController>(canvas, "OneTimeOffer", panel);
      oneTime->container = panel;
      oneTime->btnNoThanks = MakeButton(*panel, "btnNoThanks");
    });
    game->WinScene = Ref<WinScene>(win);
  }

  engine::EventToken gemToken_ = 0;
};

TEST_F(WinSceneTest, AScoreOfTwelveShowsTwelveAndThirtySixAndTheNextLevelPaysTwelve) {
  // Written straight to the preferences, which raises no OnGemChanged, so the list of gem events
  // is still empty when the level is won.
  engine::PlayerPrefs::SetInt("GAME_GEM", 50);
  // Capturing starts before the win, so the win sound comes first in the list and the button press
  // second.
  test::TraceCapture trace;
  Win(12);
  EXPECT_EQ(win->txtRewardPerLevel->text(), "12");
  // Three times the score: 12 x 3 = 36.
  EXPECT_EQ(win->txtRewardMultiply->text(), "36");
  // The test does not fix which cheer is picked; any text from the list passes.
  EXPECT_NE(std::find(std::begin(WinScene::cheering), std::end(WinScene::cheering),
                      win->TxtCheering->text()),
            std::end(WinScene::cheering));
  EXPECT_TRUE(Shown(win->btnWatchRewardVideo)) << "a RELEASE build offers the video";

  // 119 frames without the button and the 120th with it pin the delay to the frame.
  StepFrames(kFrames2s - 1);
  EXPECT_FALSE(Shown(win->btnNextLevel)) << "the way on waits for the delay";
  StepFrames(1);
  ASSERT_TRUE(Click(win->btnNextLevel));
  EXPECT_FALSE(Shown(win->btnNextLevel));
  // The video button is locked by the same press, so a player cannot take both ways on.
  EXPECT_FALSE(win->btnWatchRewardVideo->IsInteractable());

  StepFrames(kFrames2_2s - 1);
  // The text and the balance part here: the counter climbs during the flight while the stored gems
  // stay at 50. Code that needs the balance must ask the controller, not read the text.
  EXPECT_GT(std::stoi(gemCounter->text()), 50) << "the counter runs up for show";
  EXPECT_EQ(game->Gem(), 50) << "the next-level button adds no gems itself";
  EXPECT_EQ(state(), GameState::WIN);
  StepFrames(1);  // 2.2 s: the screen closes and the flow controller loads the next level
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 1);
  // 50 + 12 = 62. The level's score is paid as the next level loads, and gems shows it was a
  // single credit.
  EXPECT_EQ(game->Gem(), 62);
  EXPECT_EQ(gems, std::vector<int>{62}) << "only the next level paid";

  const std::vector<std::string> sounds = trace.Events("sound");
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], R"({"ev":"sound","name":"level_win","played":true})");
  EXPECT_EQ(sounds[1], R"({"ev":"sound","name":"button","played":true})");
}

TEST_F(WinSceneTest, ARemoteDelayOfAnHourOrMoreStillShowsTheWayOnAfterTenSeconds) {
  // One value is absurdly large and one an ordinary hour in seconds; both must end at the same cap
  // of 10 s.
  for (const char* delay : {"1e30", "3600"}) {
    SCOPED_TRACE(delay);
    analytics.values["delay_next"] = delay;
    Win(3);
    // 599 frames are just short of 10 s. The two frames after them leave one frame of slack for
    // rounding at the cap.
    StepFrames(10 * 60 - 1);
    EXPECT_FALSE(Shown(win->btnNextLevel));
    StepFrames(2);
    ASSERT_TRUE(Click(win->btnNextLevel)) << "the way on after at most 10 s";
    // Longer than the 2.2 s of the leave, so the next round starts from READY.
    AdvanceSeconds(3.0);
    ASSERT_EQ(state(), GameState::READY);
  }
}

TEST_F(WinSceneTest, ALevelLoadedUnderTheCardClosesItAndItsWayOnIsSpent) {
  Win(12);
  StepFrames(kFrames2s);
  ASSERT_TRUE(Click(win->btnNextLevel));  // the leave is on its way: 2.2 s to the next level
  // Capturing starts after the card opened, so its show is not in the list and the single hide
  // must come from the reload.
  test::TraceCapture trace;
  game->ReplayLevel();  // the level is loaded again first
  ASSERT_EQ(state(), GameState::READY);
  EXPECT_EQ(trace.Events("popup"),
            std::vector<std::string>{
                R"({"ev":"popup","path":"GameUICanvas/WinScene/popup","action":"hide"})"});
  // Runs past the 2.2 s at which the leave was due. A leave that was still pending would load a
  // level here and turn the 0 below into 1.
  AdvanceSeconds(3.0);
  EXPECT_EQ(game->Level(), 0) << "the spent leave skips no level";
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_FALSE(win->container->gameObject().activeSelf());
}

TEST_F(WinSceneTest, TheVideoPaysThirtySixAtTheEndOfTheFlightAndTheNextLevelTwelveMore) {
  StartAds();
  engine::PlayerPrefs::SetInt("GAME_GEM", 50);
  Win(12);
  ASSERT_TRUE(Click(win->btnWatchRewardVideo));
  EXPECT_TRUE(network->IsShowingAd());
  EXPECT_EQ(Qivo::QivoAds::ShowingRewardPlacement, "RVWinScne");
  EXPECT_FALSE(win->btnWatchRewardVideo->IsInteractable());

  int frames = 0;
  // Waits for the video to close and the coins to start. The cap of 120 frames ends the loop if
  // they do not come, and the ASSERT after it reports that.
  while (win->moneyRunAnim->items().empty() && frames < 120) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_FALSE(win->moneyRunAnim->items().empty()) << "the reward's coins fly";
  EXPECT_EQ(game->Gem(), 50);
  int flight = 0;
  // Counts the frames from the first coins to the first change of the balance. 2.2 s are 132
  // frames, and the bounds below allow a few either way.
  while (game->Gem() == 50 && flight < 200) {
    StepFrames(1);
    ++flight;
  }
  // The counter starts 1.5 s into the flight and runs for 0.7 s; the close comes with it.
  EXPECT_GE(flight, 126);
  EXPECT_LE(flight, 135);
  // The reward lifts 50 to 86 and the next level lifts it to 98. The loop stopped at the first
  // change, so seeing 98 here means both were paid within the same frame.
  EXPECT_EQ(game->Gem(), 50 + 36 + 12);
  EXPECT_EQ(state(), GameState::READY);
  EXPECT_EQ(game->Level(), 1);
  EXPECT_EQ(gems.size(), 2u) << "one credit from the flight, one from the next level";
  EXPECT_EQ(win->moneyRunAnim->items().size(), 36u) << "a gem in flight for each gem paid";
}

TEST_F(WinSceneTest, AVideoClosedEarlyGivesBothButtonsBackAndTheNextTryPays) {
  StartAds();
  Win(12);
  // Waits until the next-level button is up, so the test can watch the video hide it and the
  // failed video bring it back.
  StepFrames(kFrames2s);
  ASSERT_TRUE(Shown(win->btnNextLevel));
  network->SetSpec({.latency = 0.2, .duration = 1.0, .reward = engine::AdRewardMode::No});
  ASSERT_TRUE(Click(win->btnWatchRewardVideo));
  EXPECT_FALSE(Shown(win->btnNextLevel)) << "the video hides the way on again";
  // Closed after 1 s; the ads manager waits up to 1 s more for a late reward.
  AdvanceSeconds(1.9);
  // 1.9 s after the press the late-reward wait still runs, as 1 s of video and 1 s of wait make 2
  // s. At 2.2 s it is over and the buttons are back.
  EXPECT_FALSE(win->btnWatchRewardVideo->IsInteractable());
  AdvanceSeconds(0.3);
  EXPECT_TRUE(win->btnWatchRewardVideo->IsInteractable());
  EXPECT_TRUE(Shown(win->btnNextLevel));
  EXPECT_EQ(game->Gem(), 0);
  EXPECT_EQ(state(), GameState::WIN);

  // The reward is left at its default here, and that default pays.
  network->SetSpec({.latency = 0.2, .duration = 1.0});
  ASSERT_TRUE(Qivo::QivoSauce::IsRewardedVideoAvailable()) << "the next video loaded meanwhile";
  ASSERT_TRUE(Click(win->btnWatchRewardVideo));
  EXPECT_FALSE(Shown(win->btnNextLevel));
  // 1.1 s cover the video of 1 s and 2.3 s the flight of 2.2 s. From a balance of 0 that gives 36
  // + 12 = 48.
  AdvanceSeconds(1.1 + 2.3);
  EXPECT_EQ(game->Gem(), 36 + 12);
  EXPECT_EQ(state(), GameState::READY);
}

TEST_F(WinSceneTest, WithoutAVideoTheNoticeOpensAndTheScreenStaysAsItWas) {
  Win(12);
  // StartAds was not called, so there is no video to show and the press can only lead to the
  // notice.
  ASSERT_FALSE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  ASSERT_TRUE(Click(win->btnWatchRewardVideo));
  EXPECT_TRUE(noAds->container->gameObject().activeSelf());
  EXPECT_TRUE(win->btnWatchRewardVideo->IsInteractable());
  StepFrames(kFrames2s);
  EXPECT_TRUE(Shown(win->btnNextLevel)) << "the pending way on was not cancelled";
}

TEST_F(WinSceneTest, NextPopsInThenSendsTheVideoOffTheCardAndClearsTheDimForTheFlight) {
  auto* dim = win->container->gameObject().AddComponent<engine::Image>();
  // The alpha of 0.45 is what an opening has to restore after a flight has cleared it to 0.
  dim->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
  win->dim = Ref<engine::Image>(dim);
  // The first round leaves the dim cleared and the video button hidden. The second shows that a
  // new opening puts both back, which one round could not prove.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Win(12);
    EXPECT_FLOAT_EQ(dim->color().w, 0.45f) << "each opening dims the level";
    EXPECT_TRUE(Shown(win->btnWatchRewardVideo));
    EXPECT_FLOAT_EQ(win->btnWatchRewardVideo->transform().localScale().x, 1.0f);
    StepFrames(kFrames2s);
    ASSERT_TRUE(Shown(win->btnNextLevel));
    // Measured in the frame the button appears, while it is still small; 20 frames later, a third
    // of a second, it has its full size.
    EXPECT_LT(win->btnNextLevel->transform().localScale().x, 0.7f) << "no pop";
    StepFrames(20);
    EXPECT_FLOAT_EQ(win->btnNextLevel->transform().localScale().x, 1.0f);

    ASSERT_TRUE(Click(win->btnNextLevel));
    EXPECT_FALSE(win->btnWatchRewardVideo->IsInteractable()) << "at once, not after its exit";
    StepFrames(20);
    EXPECT_FALSE(Shown(win->btnWatchRewardVideo)) << "the declined offer stays on the card";
    EXPECT_FLOAT_EQ(dim->color().w, 0.0f) << "the gems land in a dimmed counter";
    // With the 20 frames before it this makes 152 after the press, past the 132 of the leave.
    StepFrames(kFrames2_2s);
    ASSERT_EQ(state(), GameState::READY);
  }
}

TEST_F(WinSceneTest, ADevelopmentBuildHidesTheVideoButton) {
  Settings(Qivo::DevelopmentMode::DEVELOPMENT, false, false, false);
  Win(3);
  EXPECT_FALSE(Shown(win->btnWatchRewardVideo));
  // The card itself must be open, or a hidden video button would prove nothing.
  EXPECT_TRUE(win->container->cvGroup->gameObject().activeSelf());
}

// One win with the counters and keys before it, the popups expected in order, and what is left
// afterwards. In the rows below an offer that opened leaves its counter at -1, and one that did
// not leaves it as it was.
struct OfferCase {
  const char* name;
  int keys;
  int shopCounter;     // TrackLevelShowUnlockShopItem before the win (threshold 5)
  int oneTimeCounter;  // TrackLevelShowOneTimeOffer before the win (threshold 3)
  std::vector<std::string> opened;
  int shopCounterAfter;
  int oneTimeCounterAfter;
  int keysAfter;
  // On by default, so just the row that tests the switches has to name it.
  bool switchedOn = true;  // the three offers' switches
};
std::ostream& operator<<(std::ostream& out, const OfferCase& c) {
  return out << c.name;
}

class WinSceneOfferOrderTest : public WinSceneTest,
                               public ::testing::WithParamInterface<OfferCase> {};

TEST_P(WinSceneOfferOrderTest, OffersFollowTheWinInTheirOrder) {
  const OfferCase& c = GetParam();
  Settings(Qivo::DevelopmentMode::RELEASE, c.switchedOn, c.switchedOn, c.switchedOn);
  // At least one item must be locked, or the shop offer would have nothing to offer and could not
  // open.
  Lock({4, 6, 9});
  game->SetChestTreasureKeys(c.keys);
  game->SetTrackLevelShowUnlockShopItem(c.shopCounter);
  game->SetTrackLevelShowOneTimeOffer(c.oneTimeCounter);
  Win(5);
  EXPECT_EQ(RunOffers(), c.opened);
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), c.shopCounterAfter);
  EXPECT_EQ(game->TrackLevelShowOneTimeOffer(), c.oneTimeCounterAfter);
  EXPECT_EQ(game->ChestTreasureKeys(), c.keysAfter);
  // Rows that end with the shop offer are left out. The others with the switches on begin at
  // counter 0, so the bar shows (0 + 1) / 5 = 0.2; switched off it stays at 0 even with the
  // counter at 4.
  if (c.opened.empty() || c.opened.back() != "shop") {
    EXPECT_EQ(win->giftProgress->fillAmount(), c.switchedOn ? 0.2f : 0.0f);
  }
}

// The rows fix the order: room, then shop offer, and the one-time offer when neither opened. An
// offer passed over keeps its counter of 3 and so stays due. Three keys open the room and two do
// not; opening it with 5 leaves 0 keys, not 2.
INSTANTIATE_TEST_SUITE_P(
    Wins, WinSceneOfferOrderTest,
    ::testing::Values(OfferCase{"NothingDue", 0, 0, 0, {}, 0, 0, 0},
                      OfferCase{"ShopOfferDue", 0, 4, 0, {"shop"}, -1, 0, 0},
                      OfferCase{"OneTimeOfferDue", 0, 0, 3, {"one-time"}, 0, -1, 0},
                      OfferCase{"BothDueOnlyTheShopOffer", 0, 4, 3, {"shop"}, -1, 3, 0},
                      OfferCase{"RoomThenShopOffer", 3, 4, 3, {"room", "shop"}, -1, 3, 0},
                      OfferCase{"RoomNeverThenOneTimeOffer", 5, 0, 3, {"room"}, 0, 3, 0},
                      OfferCase{"TwoKeysOpenNoRoom", 2, 0, 0, {}, 0, 0, 2},
                      OfferCase{"SwitchedOffNothingOpens", 3, 4, 3, {}, 4, 3, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With a threshold of 5 the bar runs from counter / 5 to (counter + 1) / 5: counter 2 goes from
// 0.4 to 0.6, and counter 4 fills it and opens the offer.
struct GiftCase {
  int counter;
  float from;
  float to;
  const char* percent;  // the text at the end
  bool offer;
};
std::ostream& operator<<(std::ostream& out, const GiftCase& c) {
  return out << "counter " << c.counter;
}

class WinSceneGiftProgressTest : public WinSceneTest,
                                 public ::testing::WithParamInterface<GiftCase> {};

TEST_P(WinSceneGiftProgressTest, TheBarFillsByOneLevelsShareOverOneSecond) {
  const GiftCase& c = GetParam();
  Settings(Qivo::DevelopmentMode::RELEASE, false, true, false);
  Lock({4, 6, 9});
  game->SetTrackLevelShowUnlockShopItem(c.counter);
  Win(5);
  EXPECT_EQ(win->giftProgress->fillAmount(), 0.0f) << "Show starts from an empty bar";
  StepFrames(1);
  EXPECT_NEAR(win->giftProgress->fillAmount(), c.from, 0.01f) << "the start is where it was";
  // Starts at 1 because one frame has already been stepped.
  int frames = 1;
  // The loop relies on the bar landing exactly on its end value. The cap of 90 frames, 1.5 s,
  // stops it if the bar falls short.
  while (win->giftProgress->fillAmount() < c.to && frames < 90) {
    ASSERT_FALSE(shopOffer->isShowing()) << "the offer waits for the full bar";
    StepFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1) << "one second";
  EXPECT_EQ(win->giftProgress->fillAmount(), c.to);
  // 0.6f lies just above 0.6, so a hundred times it is a little over 60 and the ceiling gives 61.
  // 0.2f times 100 rounds to exactly 20 and stays 20.
  EXPECT_EQ(win->txtUnlockShopItemPercent->text(), c.percent);
  // Checked in the very frame the bar ends, so the offer must open together with the full bar and
  // not a frame later.
  EXPECT_EQ(shopOffer->isShowing(), c.offer);
}

// L = 5 ("lvp_s_offer" default). The percent is the ceiling of the single-precision value times
// 100, so 0.6f shows 61.
INSTANTIATE_TEST_SUITE_P(Counters, WinSceneGiftProgressTest,
                         ::testing::Values(GiftCase{2, 0.4f, 0.6f, "61%", false},
                                           GiftCase{4, 0.8f, 1.0f, "100%", true},
                                           GiftCase{0, 0.0f, 0.2f, "20%", false}));

TEST_F(WinSceneTest, WithEveryItemUnlockedTheBarStaysEmptyAndNoOfferOpens) {
  Settings(Qivo::DevelopmentMode::RELEASE, false, true, false);
  Lock({});
  // The counter alone would make the offer due, so the missing locked item is what holds back both
  // the bar and the popup.
  game->SetTrackLevelShowUnlockShopItem(4);
  Win(5);
  EXPECT_EQ(RunOffers(), std::vector<std::string>{});
  EXPECT_EQ(win->giftProgress->fillAmount(), 0.0f);
  // GetShopItem gives null when nothing is locked, so its callers have to check.
  EXPECT_EQ(win->GetShopItem(), nullptr);
}

struct DeclinedCase {
  std::vector<int> declined;
  int offered;
  std::vector<int> declinedAfter;
};
std::ostream& operator<<(std::ostream& out, const DeclinedCase& c) {
  return out << "declined " << Qivo::JsonUtils::SerializeObject(c.declined);
}

class WinSceneShopItemTest : public WinSceneTest,
                             public ::testing::WithParamInterface<DeclinedCase> {};

TEST_P(WinSceneShopItemTest, TheOfferIsTheFirstLockedItemNotDeclined) {
  const DeclinedCase& c = GetParam();
  Lock({4, 6, 9});
  Decline(c.declined);
  // Asked directly, without a win, because the choice depends just on the stored lists.
  Qivo::ShopItem* item = win->GetShopItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Index(), c.offered);
  // Read after the call on purpose: GetShopItem can change the stored list as well as read it.
  EXPECT_EQ(WinScene::IgnoreShopItems(), c.declinedAfter);
}

// Index 1 is unlocked, so declining it changes nothing and it stays on the list. The restart goes
// by the number of declines, not by what they name: 1, 2, 3 are three declines against three
// locked items, so the list is cleared although none of those was offered.
INSTANTIATE_TEST_SUITE_P(
    Declined, WinSceneShopItemTest,
    ::testing::Values(DeclinedCase{{}, 4, {}}, DeclinedCase{{4}, 6, {4}},
                      DeclinedCase{{4, 6}, 9, {4, 6}}, DeclinedCase{{4, 9}, 6, {4, 9}},
                      DeclinedCase{{1}, 4, {1}},
                      // As many declines as locked items: the list starts over.
                      DeclinedCase{{4, 6, 9}, 4, {}}, DeclinedCase{{1, 2, 3}, 4, {}}));

TEST_F(WinSceneTest, ADeclinedShopOfferIsRememberedAndAWatchedOneUnlocksItsItem) {
  StartAds();
  Settings(Qivo::DevelopmentMode::RELEASE, false, true, false);
  Lock({4, 6, 9});
  // An ASSERT inside the helper ends just the helper; this wrapper ends the test as well, before
  // it uses an offer that did not open.
  ASSERT_NO_FATAL_FAILURE(WinIntoTheShopOffer());
  EXPECT_EQ(shopOffer->itemToUnlock()->Index(), 4);
  AdvanceSeconds(2.0);  // the no-thanks button's delay
  ASSERT_TRUE(Click(shopOffer->btnNoThanks));
  EXPECT_FALSE(shopOffer->isShowing());
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), -1);
  EXPECT_EQ(WinScene::IgnoreShopItems(), std::vector<int>{4});

  // The next offer skips the declined item; watching the video unlocks it.
  game->NextLevel();
  // The helper sets the counter to 4 again, so the second offer does not need five more levels.
  ASSERT_NO_FATAL_FAILURE(WinIntoTheShopOffer());
  EXPECT_EQ(shopOffer->itemToUnlock()->Index(), 6);
  ASSERT_TRUE(Click(shopOffer->btnUnlockRewardVideo));
  EXPECT_EQ(Qivo::QivoAds::ShowingRewardPlacement, "ShopOffer");
  AdvanceSeconds(1.1);
  EXPECT_TRUE(shopOffer->isShowing()) << "the unlocked item shows for 2.5 s";
  AdvanceSeconds(2.5);
  EXPECT_FALSE(shopOffer->isShowing());
  EXPECT_EQ(game->TrackLevelShowUnlockShopItem(), -1);
  EXPECT_EQ(WinScene::IgnoreShopItems(), std::vector<int>{4}) << "a watched offer is not declined";
  // Unlocking item 6 also makes it the current item.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Qivo::ShopCatalogue::CURRENT_ITEM_INDEX_KEY), 6);
  std::vector<int> locked;
  for (Qivo::ShopItem* item : Qivo::ShopCatalogue::GetNotUnlockedShopItems())
    locked.push_back(item->Index());
  // Item 6 has left the locked ones, while 4 is still there: declining skips an item in the offers
  // but does not unlock it.
  EXPECT_EQ(locked, (std::vector<int>{4, 9}));
}

TEST_F(WinSceneTest, AShopOfferVideoCutShortGivesBothButtonsBackAndUnlocksNothing) {
  StartAds();
  Settings(Qivo::DevelopmentMode::RELEASE, false, true, false);
  Lock({4, 6, 9});
  ASSERT_NO_FATAL_FAILURE(WinIntoTheShopOffer());
  ASSERT_FALSE(Shown(shopOffer->btnNoThanks)) << "the no-thanks button's 2 s are not up yet";
  // A video of 3 s, cut short: the reply comes after it and the ads manager's 1 s wait for a
  // late reward.
  network->SetSpec({.latency = 0.2, .duration = 3.0, .reward = engine::AdRewardMode::No});
  ASSERT_TRUE(Click(shopOffer->btnUnlockRewardVideo));
  EXPECT_EQ(Qivo::QivoAds::ShowingRewardPlacement, "ShopOffer");
  EXPECT_FALSE(Shown(shopOffer->btnUnlockRewardVideo));
  AdvanceSeconds(2.5);  // past the no-thanks button's delay, which the video stopped
  EXPECT_FALSE(Shown(shopOffer->btnNoThanks)) << "the pending no-thanks was not cancelled";
  EXPECT_FALSE(Shown(shopOffer->btnUnlockRewardVideo));
  AdvanceSeconds(2.0);
  EXPECT_TRUE(Shown(shopOffer->btnUnlockRewardVideo));
  EXPECT_TRUE(Shown(shopOffer->btnNoThanks));
  EXPECT_TRUE(shopOffer->isShowing());
  // Longer than the 2.5 s for which an unlocked item shows, so a close set off by mistake would
  // have happened by now.
  AdvanceSeconds(3.0);
  EXPECT_TRUE(shopOffer->isShowing()) << "a cut-short video closed the offer";
  EXPECT_EQ(Qivo::ShopCatalogue::GetNotUnlockedShopItems().size(), 3u);
}

TEST_F(WinSceneTest, ALayoutWithoutTheNextLevelButtonClosesByItselfNextFrame) {
  // Taken away after the set-up and before the win, so the screen finds no way on when it opens.
  win->btnNextLevel = nullptr;
  Win(7);
  // Closing loads the next level and so changes the state again. Doing that while the change to
  // WIN is still being handled would nest the two, hence the wait for the next frame.
  EXPECT_EQ(state(), GameState::WIN) << "never from inside the state change";
  StepFrames(1);
  EXPECT_EQ(state(), GameState::READY);
  // The level's 7 gems are paid although no button was pressed and no coins flew.
  EXPECT_EQ(game->Gem(), 7);
  EXPECT_TRUE(log.Contains("no next-level button in this scene"));
}

}  // namespace
