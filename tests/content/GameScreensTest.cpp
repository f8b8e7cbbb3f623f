// The game's screens as the scene builder lays them out, in a real headless run of the game:
// every object docs/scenes.md names exists, every screen's buttons lie on the screen without
// covering each other, and a won level's video reward flies into the in-game gem counter.

#include "support/GameTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "content/RegisterContent.h"
#include "game/GameController.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/render/NullWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/QivoSauce.h"
#include "ui/MoneyRunningAnimation.h"
#include "ui/WinScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game running headless with a data folder of its own, so nothing stored passes from one test
// to the next. Tests drive it by stepping frames and by calling the controller or clicking
// objects, then read the objects back by path. Waits are bounded by a frame count, so a state that
// never comes ends as a failed check and not as a hang.
class GameScreensTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kScreen{540, 960};
  test::LogCapture log;
  std::optional<test::LaunchScope> launch_;
  test::TempFolder data;
  // Read when the fixture is built, before SetUp starts a run on the source assets, so TearDown
  // can put the earlier root back.
  fs::path previousRoot = engine::Resources::Root();
  engine::NullWindow window{kScreen};
  std::unique_ptr<engine::GameRun> run;

  // The run's --dev-mode (empty: the shipped settings', release) and --ad-network.
  std::string devMode;
  // Both strings are read once, when SetUp fills the options, so a derived fixture has to set them
  // before it calls this SetUp.
  std::string adNetwork;

  void SetUp() override {
    engine::AppOptions options;
    options.headless = true;  // ads close by themselves, as nobody can see them
    options.devMode = devMode;
    options.adNetwork = adNetwork;
    launch_.emplace(options);
    const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                                 .firstScene = Qivo::kFirstScene,
                                 .sourceAssetsDir = {},
                                 .checkLevels = {}};
    run = engine::GameRun::Create(options, hooks, window,
                                  {.dataFolder = data.path(),
                                   .assetsRoot = KNIFE_SOURCE_ASSETS,
                                   .script = {},
                                   .headless = true});
    ASSERT_NE(run, nullptr);
    Step(2);  // the first scene is built at the end of frame 1
  }
  void TearDown() override {
    // The run ends first, while the launch scope and the window it was created with still exist.
    run.reset();
    launch_.reset();
    engine::Resources::SetRoot(previousRoot);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) run->Frame(engine::GameRun::kHeadlessFrame);
  }
  engine::GameObject* Find(const std::string& path) { return engine::FindUiObject(path); }
  Qivo::GameController& Game() { return *Qivo::GameController::Instance(); }
  // A missing object is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value; the empty rect lets the test go on to its other checks.
  engine::Rect RectOf(const std::string& path) {
    engine::GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? engine::RectTransform::Of(*object).screenRect() : engine::Rect{};
  }
  void WaitForReady() {
    for (int i = 0; i < 600 && Qivo::GameController::GameState != Qivo::GameState::READY; ++i)
      Step(1);
    ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  }
  // A level won with `score`, the card open and its next-level button up.
  void WinWith(int score) {
    Game().StartGame();
    Game().SetScore(score);
    Game().WinGame();
    engine::GameObject* next = Find("GameUICanvas/WinScene/popup/btnNextLevel");
    // Asks for activeInHierarchy and not just the button's own flag: the popup above it must be
    // open as well.
    for (int i = 0; i < 600 && !next->activeInHierarchy(); ++i) Step(1);
    Step(30);
  }
};

// One way a rewarded video can end without a reward: the --ad-network setting that causes it and
// the exact note the player must then see.
struct VideoCase {
  const char* adNetwork;
  const char* note;
};
// The parameter reaches the game through the launch options, so it is copied into adNetwork before
// the base SetUp creates the run; set later, it would change nothing.
class GameScreensVideoTest : public GameScreensTest,
                             public ::testing::WithParamInterface<VideoCase> {
 protected:
  void SetUp() override {
    adNetwork = GetParam().adNetwork;
    GameScreensTest::SetUp();
  }
};

class GameScreensDevelopmentTest : public GameScreensTest {
 protected:
  void SetUp() override {
    devMode = "development";
    GameScreensTest::SetUp();
  }
};

// The paths in the first column of docs/scenes.md's tables.
std::vector<std::string> DocumentedPaths() {
  // A file that can't be opened gives no lines, so the result is empty; the test below takes that
  // as a failure instead of passing with nothing checked.
  std::ifstream file(fs::path(KNIFE_SOURCE_ASSETS).parent_path() / "docs" / "scenes.md");
  // Matches a row whose first cell holds one backticked name and nothing else. Plain header rows
  // and separator rows don't fit and are passed over, and the capture drops the backticks.
  const std::regex row(R"(^\| `([^`]+)` \|)");
  std::vector<std::string> paths;
  std::smatch match;
  for (std::string line; std::getline(file, line);)
    if (std::regex_search(line, match, row)) paths.push_back(match[1]);
  return paths;
}

TEST_F(GameScreensTest, EveryDocumentedObjectExists) {
  const std::vector<std::string> paths = DocumentedPaths();
  ASSERT_FALSE(paths.empty()) << "docs/scenes.md has no table rows";
  // Looked up right after SetUp with no wait for READY, so the objects must exist from the scene's
  // first build. EXPECT lets one run list every missing path.
  for (const std::string& path : paths) EXPECT_NE(Find(path), nullptr) << path;
}

// The comparisons are strict, so rects that only touch do not overlap: one from x 0 with width 10
// and one from x 10 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(GameScreensTest, EachScreensButtonsLieOnTheScreenWithoutCoveringEachOther) {
  const char* screens[] = {"GameUICanvas/GameScene",
                           "GameUICanvas/StartScene/container",
                           "GameUICanvas/LoseScene/container",
                           "GameUICanvas/WinScene/popup",
                           "GameUICanvas/SecondChancesScene/popup",
                           "GameUICanvas/NoAdsPanel/container",
                           "GameUICanvas/PopupController/popupPanel",
                           "GameUICanvas/RatePopup/popupPanel",
                           "GameUICanvas/FeedbackPopupManager/popupPanel"};
  for (const char* path : screens) {
    SCOPED_TRACE(path);
    engine::GameObject* screen = Find(path);
    ASSERT_NE(screen, nullptr);
    // Everything the screen may ever show, shown at once.
    screen->ForEachInHierarchy([](engine::GameObject& object) { object.SetActive(true); },
                               /*includeInactive=*/true);
    // An active object under an inactive parent is still not shown, so the chain above the screen
    // is switched on too. Screens from earlier turns stay on, which doesn't matter here, as
    // buttons are compared only within one screen.
    for (engine::GameObject* up = screen; up; up = up->parent()) up->SetActive(true);
    Step(1);

    std::vector<engine::Button*> buttons = screen->GetComponentsInChildren<engine::Button>();
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const engine::Rect a = engine::RectTransform::Of(buttons[i]->gameObject()).screenRect();
      const std::string name = buttons[i]->gameObject().name();
      EXPECT_GE(a.x, 0.0f) << name;
      EXPECT_GE(a.y, 0.0f) << name;
      EXPECT_LE(a.x + a.width, static_cast<float>(kScreen.x)) << name;
      EXPECT_LE(a.y + a.height, static_cast<float>(kScreen.y)) << name;
      // Only the area counts, in pixels of the 540 x 960 screen: it must exceed 1600, so a flat
      // 100 x 20 button passes with 2000.
      EXPECT_GT(a.width * a.height, 40.0f * 40.0f) << name << " is too small to hit";
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const engine::Rect b = engine::RectTransform::Of(buttons[j]->gameObject()).screenRect();
        EXPECT_FALSE(Overlap(a, b)) << name << " covers " << buttons[j]->gameObject().name();
      }
    }
  }
}

TEST_F(GameScreensTest, TheWinCardsNumbersSitBesideTheirGemsWhateverTheirLength) {
  WaitForReady();
  const std::string card = "GameUICanvas/WinScene/popup/";
  for (const int score : {2, 12, 999, 99999, 12345678}) {
    SCOPED_TRACE(score);
    WinWith(score);
    const engine::Rect gem = RectOf(card + "imgRewardGem");
    const engine::Rect reward = RectOf(card + "txtRewardPerLevel");
    EXPECT_FALSE(Overlap(gem, reward)) << "the reward runs into its gem";
    const engine::Rect face = RectOf(card + "card");
    EXPECT_GE(gem.x, face.x);
    EXPECT_LE(reward.x + reward.width, face.x + face.width);
    const engine::Rect videoGem = RectOf(card + "btnWatchRewardVideo/imgGem");
    // The button shows three times the score, so its number can be longer than the reward's: 999
    // becomes 2997.
    const engine::Rect tripled = RectOf(card + "btnWatchRewardVideo/txtRewardMultiply");
    const engine::Rect caption = RectOf(card + "btnWatchRewardVideo/Text");
    const engine::Rect button = RectOf(card + "btnWatchRewardVideo");
    EXPECT_FALSE(Overlap(videoGem, tripled)) << "the tripled reward runs into its gem";
    EXPECT_FALSE(Overlap(caption, videoGem)) << "CLAIM runs into the gem";
    EXPECT_LE(tripled.x + tripled.width, button.x + button.width);
    // A number that fits its box is drawn at full size; a longer one shrinks on one line.
    const auto* text = Find(card + "txtRewardPerLevel")->GetComponent<engine::Text>();
    EXPECT_EQ(text->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
    // The three scores below 1000 must fit at their natural width; 99999 and 12345678 may need
    // more and are held only to the overlap and edge checks above.
    if (score < 1000) {
      EXPECT_LE(text->preferredWidth(),
                engine::RectTransform::Of(text->gameObject()).sizeDelta().x);
    }
    Game().ReplayLevel();
    Step(30);
  }
}

TEST_F(GameScreensDevelopmentTest, WithoutTheVideoTheCardClosesUpAroundTheNextButton) {
  WaitForReady();
  const std::string card = "GameUICanvas/WinScene/popup/";
  WinWith(5);
  ASSERT_FALSE(Find(card + "btnWatchRewardVideo")->activeInHierarchy());
  const engine::Rect next = RectOf(card + "btnNextLevel");
  // The hidden button's rect still marks the place it would have had, which is where the next
  // button should now be.
  const engine::Rect video = RectOf(card + "btnWatchRewardVideo");
  const engine::Rect bar = RectOf(card + "giftTrack");
  const engine::Rect cardRect = RectOf(card + "card");
  // Centres are compared, not edges, so the two buttons may differ in height: y 100 with height 60
  // and y 110 with height 40 both have their centre at 130.
  EXPECT_FLOAT_EQ(next.y + 0.5f * next.height, video.y + 0.5f * video.height)
      << "the next-level button takes the video button's place";
  EXPECT_LT(next.y + next.height, bar.y);
  // y grows upwards, so this is the gap between the button's bottom edge and the card's. It must
  // be above zero and under half the button's height: for a button 60 high, between 0 and 30.
  const float margin = next.y - cardRect.y;
  EXPECT_GT(margin, 0.0f) << "the button hangs off the card";
  EXPECT_LT(margin, 0.5f * next.height) << "an empty band is left under the button";
}

TEST_F(GameScreensTest, AfterNextTheGemCounterShowsTheStoredBalanceNotARewardNeverPaid) {
  for (int i = 0; i < 600 && Qivo::GameController::GameState != Qivo::GameState::READY; ++i)
    Step(1);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  // The first interstitial is not due for 30 s: the next level loads in the frame the card
  // closes, the frame the counter ends.
  const int gemsBefore = Game().Gem();
  Game().StartGame();
  Game().SetScore(2);
  Game().WinGame();
  engine::GameObject* next = Find("GameUICanvas/WinScene/popup/btnNextLevel");
  for (int i = 0; i < 600 && !next->activeInHierarchy(); ++i) Step(1);
  // Goes through the event system as a player's press does, rather than calling the handler; a
  // null result is taken as a press that reached nothing.
  ASSERT_NE(engine::EventSystem::Of(run->world()).ClickObject(*next), nullptr);
  for (int i = 0; i < 600 && Qivo::GameController::GameState != Qivo::GameState::READY; ++i)
    Step(1);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  Step(120);  // long after every flight and counter has ended

  // Only the score of 2 may be added. A tripled reward of 6 paid as well would show here, and the
  // check after it catches a counter that ran to another number than the stored one.
  EXPECT_EQ(Game().Gem(), gemsBefore + 2);
  const engine::Text* counter =
      Find("GameUICanvas/GameScene/gemCounter/txtGem")->GetComponent<engine::Text>();
  EXPECT_EQ(counter->text(), std::to_string(Game().Gem()));
  const auto* flight =
      Find("GameUICanvas/WinScene/popup/moneyRunAnim")->GetComponent<Qivo::MoneyRunningAnimation>();
  EXPECT_EQ(flight->items().size(), 2u) << "a gem flies for each gem of the reward";
}

TEST_F(GameScreensTest, TheVideoRewardFliesIntoTheInGameGemCounter) {
  // The start-up wait, then a level played to a win with a score of 12.
  for (int i = 0; i < 600 && Qivo::GameController::GameState != Qivo::GameState::READY; ++i)
    Step(1);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  const int gemsBefore = Game().Gem();
  Game().StartGame();
  Game().SetScore(12);
  Game().WinGame();
  Step(30);
  EXPECT_EQ(
      Find("GameUICanvas/WinScene/popup/txtRewardPerLevel")->GetComponent<engine::Text>()->text(),
      "12");
  engine::GameObject* video = Find("GameUICanvas/WinScene/popup/btnWatchRewardVideo");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(Find("GameUICanvas/WinScene/popup/btnWatchRewardVideo/txtRewardMultiply")
                ->GetComponent<engine::Text>()
                ->text(),
            "36");
  // The first video of a run is still loading when the first level can be won.
  for (int i = 0; i < 600 && !Qivo::QivoSauce::IsRewardedVideoAvailable(); ++i) Step(1);
  ASSERT_TRUE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  ASSERT_NE(engine::EventSystem::Of(run->world()).ClickObject(*video), nullptr);

  // The test network's video closes by itself when nobody can see it; the flight then pays.
  for (int i = 0; i < 1200 && Game().Gem() == gemsBefore; ++i) Step(1);
  // The flight pays the tripled 36 as its counter finishes, in the frame the popup closes and
  // the next level adds the score itself.
  ASSERT_EQ(Game().Gem(), gemsBefore + 36 + 12);
  // The wait above ends at the first change of the balance, so 36 and 12 must arrive within one
  // stepped frame: paid apart, the loop would stop after the first and the sum would not match.
  engine::GameObject* counter = Find("GameUICanvas/GameScene/gemCounter/txtGem");
  EXPECT_EQ(counter->GetComponent<engine::Text>()->text(), std::to_string(gemsBefore + 48));
  const auto* flight =
      Find("GameUICanvas/WinScene/popup/moneyRunAnim")->GetComponent<Qivo::MoneyRunningAnimation>();
  ASSERT_FALSE(flight->items().empty());
  const glm::vec3 gem = Find("GameUICanvas/GameScene/gemCounter/imgGem")->transform().position();
  for (const engine::Ref<engine::GameObject>& coin : flight->items()) {
    ASSERT_TRUE(coin);
    EXPECT_NEAR(coin->transform().position().x, gem.x, 0.5f);
    EXPECT_NEAR(coin->transform().position().y, gem.y, 0.5f);
  }
}

TEST_P(GameScreensVideoTest, AVideoThatGivesNothingSaysWhyInANote) {
  WaitForReady();
  WinWith(4);
  for (int i = 0; i < 600 && !Qivo::QivoSauce::IsRewardedVideoAvailable(); ++i) Step(1);
  ASSERT_TRUE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  engine::GameObject* note = Find("GameUICanvas/Toast/container");
  // Hidden before the click, so the note that appears later can be put down to this video.
  ASSERT_FALSE(note->activeInHierarchy());
  ASSERT_NE(engine::EventSystem::Of(run->world())
                .ClickObject(*Find("GameUICanvas/WinScene/popup/btnWatchRewardVideo")),
            nullptr);
  for (int i = 0; i < 600 && !note->activeInHierarchy(); ++i) Step(1);
  ASSERT_TRUE(note->activeInHierarchy()) << "the video gave nothing and nothing said so";
  EXPECT_EQ(Find("GameUICanvas/Toast/container/txtToast")->GetComponent<engine::Text>()->text(),
            GetParam().note);
  EXPECT_TRUE(Find("GameUICanvas/WinScene/popup/btnNextLevel")->activeInHierarchy())
      << "the way on comes back with the note";
  // Nothing is clicked in these 150 frames: the note has to go away by itself.
  Step(150);
  EXPECT_FALSE(note->activeInHierarchy());
}

// The test name comes from the index, and index 2 would also be called Failed. Names within a
// suite must be unique, so a third case needs the lambda extended.
INSTANTIATE_TEST_SUITE_P(Replies, GameScreensVideoTest,
                         ::testing::Values(VideoCase{"reward=no", "No reward"},
                                           VideoCase{"show=fail", "Video unavailable"}),
                         [](const auto& info) { return info.index == 0 ? "NoReward" : "Failed"; });

}  // namespace
