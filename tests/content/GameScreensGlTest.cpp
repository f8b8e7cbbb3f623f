// The game's screens drawn for real: the whole game runs in a hidden OpenGL window (Xvfb in CI),
// each screen is opened the way the level loop opens it, and the frame must show the screen's
// card and buttons in their colours where the layout puts them. Set KNIFE_SCREENS_DIR to a
// folder to keep every frame looked at as a PNG there. Skipped without DISPLAY and while the
// leak checker watches (the system GL driver leaks at exit).

#include "support/GameTest.h"
#include "support/LeakChecker.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "content/RegisterContent.h"
#include "content/ui/UiKit.h"
#include "game/GameController.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/NoAdsPanel.h"
#include "ui/SecondChancesScene.h"
#include "ui/WinScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540, kHeight = 960;  // two canvas units a pixel

// A spot of a screen and the colour the layout paints there.
struct Spot {
  const char* what;
  glm::vec2 canvas;  // canvas units from the screen's centre
  glm::vec4 colour;
};

class GameScreensGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start Xvfb to run the GL tests";
    if (test::LeakCheckerWatching())
      GTEST_SKIP() << "the system GL driver leaks at exit under LSan";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
      test::LogCapture quiet;
      window_ = engine::SdlWindow::Create(engine::WindowConfig{.title = "knife screens test",
                                                               .size = {kWidth, kHeight},
                                                               .vsync = false,
                                                               .hidden = true});
    }
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    engine::AppOptions options;
    // Windowed: ads wait for their close button.
    launch_.emplace(options);
    const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                                 .firstScene = Qivo::kFirstScene,
                                 .sourceAssetsDir = {},
                                 .checkLevels = {}};
    run_ = engine::GameRun::Create(options, hooks, *window_,
                                   {.dataFolder = data_.path(),
                                    .assetsRoot = KNIFE_SOURCE_ASSETS,
                                    .script = {},
                                    .headless = false});
    ASSERT_NE(run_, nullptr);
    // The first scene is built at the end of frame 1; until then the game state is still the one
    // an earlier run left.
    Step(2);
  }
  void TearDown() override {
    run_.reset();  // before the window: the renderer frees its GL objects in the context
    window_.reset();
    launch_.reset();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      window_->BeginFrame();
      run_->Frame(1.0 / 60.0);
    }
  }
  void StepUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most && !done(); ++i) Step(1);
  }
  Qivo::GameController& Game() { return *Qivo::GameController::Instance(); }

  // Draws a frame, keeps it when asked, and checks each spot's colour.
  void Look(const std::string& name, const std::vector<Spot>& spots) {
    SCOPED_TRACE(name);
    auto* render = run_->world().GetSystem<engine::RenderSystem>();
    if (const char* dir = std::getenv("KNIFE_SCREENS_DIR"))
      render->RequestScreenshot(std::string(dir) + "/" + name + ".png");
    Step(1);
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(render->renderer().ReadPixels(w, h, pixels));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    for (const Spot& spot : spots) {
      const int x = kWidth / 2 + static_cast<int>(spot.canvas.x / 2.0f);
      const int y = kHeight / 2 + static_cast<int>(spot.canvas.y / 2.0f);
      const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixels[i + c], spot.colour[c] * 255.0f, 30.0f)
            << spot.what << ", channel " << c;
    }
  }

  std::optional<test::LaunchScope> launch_;
  test::TempFolder data_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GameRun> run_;
};

// Where a centred text is drawn on the screen, in pixels: its rasterised block in its rect.
engine::Rect DrawnBlock(const engine::Text& text) {
  const engine::Rect box = engine::RectTransform::Of(text.gameObject()).screenRect();
  const auto& texture = text.renderedTexture();
  if (!texture) return {};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {box.x + 0.5f * (box.width - w), box.y + 0.5f * (box.height - h), w, h};
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(GameScreensGlTest, LongLevelNumbersFitTheMarkersAndBesideTheGemCounter) {
  StepUntil([] { return Qivo::GameController::GameState == Qivo::GameState::READY; }, 600);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  auto find = [](const std::string& path) { return engine::FindUiObject(path); };
  for (const int level : {122, 99999}) {
    SCOPED_TRACE(level);
    Game().SetLevel(level);
    Step(2);
    for (int i = 1; i <= 5; ++i) {
      const std::string marker =
          "GameUICanvas/StartScene/container/levelProgress/level" + std::to_string(i);
      const auto* number = find(marker + "/TextLevel")->GetComponent<engine::Text>();
      const engine::Rect block = DrawnBlock(*number);
      const engine::Rect face = engine::RectTransform::Of(*find(marker + "/face")).screenRect();
      SCOPED_TRACE(number->text());
      ASSERT_GT(block.width, 0.0f);
      // A line of digits inside the disc: narrower than its chord at the text's height.
      EXPECT_LE(block.width, 0.9f * face.width);
      EXPECT_LE(block.height, 0.7f * face.height) << "wrapped onto two lines";
      if (engine::GameObject* star = find(marker + "/IconPassed/star"); star->activeInHierarchy()) {
        EXPECT_FALSE(Overlap(block, engine::RectTransform::Of(*star).screenRect()))
            << "the star covers the number";
      }
    }
    const auto* caption = find("GameUICanvas/GameScene/txtLevel")->GetComponent<engine::Text>();
    const engine::Rect level_ = DrawnBlock(*caption);
    const engine::Rect box = engine::RectTransform::Of(caption->gameObject()).screenRect();
    EXPECT_TRUE(Inside(level_, box)) << caption->text() << " runs out of its box";
    EXPECT_LE(level_.height, box.height);
    for (const char* path :
         {"GameUICanvas/GameScene/gemCounter", "GameUICanvas/GameScene/gemCounter/imgGem"}) {
      EXPECT_FALSE(Overlap(box, engine::RectTransform::Of(*find(path)).screenRect()))
          << caption->text() << " runs into " << path;
    }
  }
}

TEST_F(GameScreensGlTest, EachScreenShowsItsCardAndButtonsWhereTheLayoutPutsThem) {
  namespace kit = Qivo::kit;
  StepUntil([] { return Qivo::GameController::GameState == Qivo::GameState::READY; }, 600);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  Step(30);  // the loading cover fades out
  Look("start", {{"start button", {-200.0f, -685.0f}, kit::kGreen},
                 {"skip button", {370.0f, 665.0f}, kit::kOrange}});

  Qivo::NoAdsPanel::Instance()->Show();
  Step(30);
  Look("no_video",
       {{"card", {-330.0f, 230.0f}, kit::kCard}, {"OK button", {-150.0f, -190.0f}, kit::kBlue}});
  Qivo::NoAdsPanel::Instance()->Hide();
  Step(30);

  Game().SecondChancesScene->Show({});
  Step(40);
  Look("second_chance", {{"card", {-300.0f, -420.0f}, kit::kCard},
                         {"video button", {-270.0f, -170.0f}, kit::kOrange},
                         {"ribbon", {-300.0f, 420.0f}, kit::kCardHeader}});
  Game().SecondChancesScene->Hide(false);
  Step(30);

  Game().StartGame();
  Game().SetScore(12);
  Game().WinGame();
  Step(40);
  Look("win", {{"card", {-350.0f, -430.0f}, kit::kCard},
               {"video button", {-200.0f, -275.0f}, kit::kOrange},
               {"gift track", {250.0f, 20.0f}, kit::kTrack}});

  // Go on to the next level and lose it.
  StepUntil([this] { return Game().WinScene->btnNextLevel->gameObject().activeInHierarchy(); },
            600);
  Game().WinScene->HandleOnButton_NextLevelClick();
  StepUntil([] { return Qivo::GameController::GameState == Qivo::GameState::READY; }, 600);
  ASSERT_EQ(Qivo::GameController::GameState, Qivo::GameState::READY);
  Game().StartGame();
  Game().LoseGame();
  Step(60);  // the overlay's fade
  Look("lose", {{"retry button", {-200.0f, -130.0f}, kit::kGreen},
                {"skip button", {-200.0f, -330.0f}, kit::kOrange}});
}

}  // namespace
