// LoadingPanel: the loading cover's show and hide through its container (the backdrop image
// carrying the alpha), image and text mode, the real-time close of text mode, and the cover a
// bare panel builds for itself over every screen, drawn for real too (an SDL window, Xvfb in
// CI; skipped without DISPLAY or OpenGL 3.3). Set KNIFE_UI_SCREENSHOT to a path to keep the
// image-mode frame as a PNG (the text-mode one goes beside it with ".text.png" added).

#include "support/GlTest.h"
#include "support/LogCapture.h"
#include "tests/ui/PopupTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/LoadingPanel.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Qivo::LoadingPanel;
using Qivo::PopupContainer;

// A panel laid out the way a scene gives it: a holder under the canvas with the container's
// panel (hidden), the backdrop image on it, and the two mode objects with the message text.
class LoadingPanelTest : public test::PopupTest {
 protected:
  // Set by Make, so declared before the panel it makes.
  engine::Image* backdrop = nullptr;
  engine::GameObject* graphic = nullptr;
  engine::GameObject* message = nullptr;

  LoadingPanel& panel = Make();
  engine::GameObject& cover = panel.container->cvGroup->gameObject();
  const int fadeFrames = test::kFrames0_3s;

  LoadingPanel& Make() {
    world.BeginBatch();
    engine::GameObject* holder = engine::GameObject::Create("LoadingPanel", &root());
    engine::RectTransform::Of(*holder).StretchToParent();
    auto* made = holder->AddComponent<LoadingPanel>();
    PopupContainer& container = PopupContainer::Build(*holder, "container");
    backdrop = container.gameObject().AddComponent<engine::Image>();
    made->container = engine::Ref<PopupContainer>(&container);
    graphic = engine::GameObject::Create("graphic", &container.gameObject());
    message = engine::GameObject::Create("message", &container.gameObject());
    made->loadingTypeImage = engine::Ref<engine::GameObject>(graphic);
    made->loadingTypeText = engine::Ref<engine::GameObject>(message);
    made->txtLoading = engine::Ref<engine::Text>(
        engine::GameObject::Create("txtLoading", message)->AddComponent<engine::Text>());
    container.cvGroup->SetAlpha(0.0f);
    container.gameObject().SetActive(false);
    world.EndBatch();
    return *made;
  }

  float groupAlpha() const { return panel.container->cvGroup->alpha(); }
  bool ImageMode() const { return graphic->activeSelf() && !message->activeSelf(); }
  bool TextMode() const { return !graphic->activeSelf() && message->activeSelf(); }
};

TEST_F(LoadingPanelTest, TakesTheContainersImageAndBuildsNothingOfItsOwn) {
  EXPECT_EQ(panel.containerImage.get(), backdrop);
  EXPECT_EQ(panel.gameObject().childCount(), 1u) << "a panel given its container built a cover";
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(LoadingPanel::Instance(), &panel);
}

TEST_F(LoadingPanelTest, ShowImmediatelyCoversAtOnceWithTheAlphaOnTheBackdrop) {
  message->SetActive(true);
  graphic->SetActive(false);
  test::PopupTraceRecorder trace;
  panel.ShowImmediately(0.4f);

  EXPECT_TRUE(cover.activeSelf());
  EXPECT_FLOAT_EQ(groupAlpha(), 1.0f) << "the graphic must show at full strength";
  EXPECT_FLOAT_EQ(backdrop->alpha(), 0.4f);
  EXPECT_FLOAT_EQ(panel.alpha(), 0.4f);
  EXPECT_TRUE(panel.IsShown());
  EXPECT_TRUE(ImageMode());

  panel.ShowImmediately(1.7f);  // a fraction: more than full stays full
  EXPECT_FLOAT_EQ(backdrop->alpha(), 1.0f);
  panel.HideImmediately();
  EXPECT_FALSE(cover.activeSelf());
  EXPECT_FALSE(panel.IsShown());
  EXPECT_FLOAT_EQ(panel.alpha(), 0.0f);
  EXPECT_EQ(trace.CloseAndRead(), (std::vector<std::string>{"Canvas/LoadingPanel/container show",
                                                            "Canvas/LoadingPanel/container show",
                                                            "Canvas/LoadingPanel/container hide"}));
}

TEST_F(LoadingPanelTest, ShowFadesInThroughTheContainerThenCallsBack) {
  message->SetActive(true);
  int calls = 0;
  panel.Show(0.6f, [&] { ++calls; });
  EXPECT_TRUE(cover.activeSelf());
  EXPECT_FLOAT_EQ(groupAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(backdrop->alpha(), 0.6f) << "the backdrop's alpha is set at once";
  EXPECT_TRUE(ImageMode());

  StepFrames(fadeFrames - 1);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(groupAlpha(), 1.0f);
  StepFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(groupAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(panel.alpha(), 0.6f);
}

TEST_F(LoadingPanelTest, HideFadesOutThroughTheContainerThenCallsBack) {
  panel.ShowImmediately(1.0f);
  int calls = 0;
  panel.Hide([&] { ++calls; });
  StepFrames(fadeFrames - 1);
  EXPECT_TRUE(panel.IsShown()) << "the cover is up while it fades";
  EXPECT_EQ(calls, 0);
  StepFrames(1);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(calls, 1);
  StepFrames(fadeFrames);
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingPanelTest, EmptyCallbacksAreFine) {
  panel.Show(1.0f);
  StepFrames(fadeFrames);
  panel.Hide();
  StepFrames(fadeFrames);
  EXPECT_FALSE(panel.IsShown());
}

// The close of text mode is timed in real time: frames of 1/60 s, whatever the time scale.
struct TextCase {
  float timeScale;
  float duration;
  int framesBeforeHide;  // the hide is requested in the frame after these
};
std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << "time scale " << c.timeScale << ", " << c.duration << " s";
}

class LoadingPanelTextTest : public LoadingPanelTest,
                             public ::testing::WithParamInterface<TextCase> {};

TEST_P(LoadingPanelTextTest, TextModeClosesAfterItsSecondsOfRealTime) {
  const TextCase& c = GetParam();
  world.clock().SetTimeScale(c.timeScale);
  std::optional<test::PopupTraceRecorder> trace(std::in_place);
  panel.ShowLoadingWithText("Loading the town", c.duration);
  EXPECT_EQ(panel.txtLoading->text(), "Loading the town");
  EXPECT_TRUE(TextMode());
  EXPECT_TRUE(cover.activeSelf());

  StepFrames(c.framesBeforeHide);
  EXPECT_EQ(trace->CloseAndRead(), std::vector<std::string>{"Canvas/LoadingPanel/container show"})
      << "hidden early";
  trace.emplace();
  StepFrames(1);
  EXPECT_EQ(trace->CloseAndRead(), std::vector<std::string>{"Canvas/LoadingPanel/container hide"});
  trace.reset();
  if (c.timeScale > 0.0f) {  // the container's fades run on game time
    StepFrames(static_cast<int>(fadeFrames / c.timeScale) + 1);
    EXPECT_FALSE(panel.IsShown());
  }
}

INSTANTIATE_TEST_SUITE_P(Durations, LoadingPanelTextTest,
                         ::testing::Values(TextCase{1.0f, 0.5f, 29}, TextCase{0.0f, 0.5f, 29},
                                           TextCase{0.5f, 1.0f, 59}));

TEST_F(LoadingPanelTest, TheShowsSwitchBackToImageModeAndLeaveTheTextCloseStanding) {
  panel.ShowLoadingWithText("Please wait", 0.5f);
  panel.ShowImmediately(1.0f);
  EXPECT_TRUE(ImageMode());
  panel.HideImmediately();

  panel.ShowLoadingWithText("Please wait", 0.5f);  // frame 0 of this case
  StepFrames(10);
  panel.Show(1.0f);
  EXPECT_TRUE(ImageMode());
  StepFrames(fadeFrames);
  EXPECT_TRUE(panel.IsShown());
  // Each request stands on its own: the text's close comes 0.5 s (30 frames) after it was
  // asked, and its fade ends 18 frames later.
  StepFrames(47 - 10 - fadeFrames);
  EXPECT_TRUE(panel.IsShown());
  StepFrames(1);
  EXPECT_FALSE(panel.IsShown());
}

TEST_F(LoadingPanelTest, ADestroyedPanelDropsItsPendingClose) {
  PopupContainer* container = panel.container.get();
  panel.ShowLoadingWithText("Loading", 0.2f);
  engine::Destroy(&panel);
  StepFrames(30);
  EXPECT_TRUE(container->cvGroup->gameObject().activeSelf())
      << "a destroyed panel still closed the cover";
}

TEST_F(LoadingPanelTest, WithItsContainerGoneTheCallbacksStillComeOnce) {
  engine::Destroy(&cover);
  StepFrames(1);
  test::LogCapture log;
  int shown = 0, hidden = 0;
  panel.Show(1.0f, [&] { ++shown; });
  panel.Hide([&] { ++hidden; });
  panel.ShowImmediately(1.0f);
  panel.ShowLoadingWithText("Loading", 0.1f);
  StepFrames(10);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(panel.IsShown());
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(log.lines[0].tag, "LoadingPanel");
}

// Panels woken without a container: the game scene's and the one Singleton makes.
class BareLoadingPanelTest : public test::PopupTest {
 protected:
  engine::GameObject& coverOf(const LoadingPanel& panel) const {
    return panel.container->cvGroup->gameObject();
  }
  bool CoversTheWindow(const LoadingPanel& panel) const {
    const engine::Rect r = engine::RectTransform::Of(coverOf(panel)).screenRect();
    return r.x == 0.0f && r.y == 0.0f && r.width == 1080.0f && r.height == 1920.0f;
  }
};

TEST_F(BareLoadingPanelTest, BuildsAHiddenCoverWithBothModes) {
  LoadingPanel* panel = LoadingPanel::Instance();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->container);
  EXPECT_EQ(panel->containerImage.get(), coverOf(*panel).GetComponent<engine::Image>());
  ASSERT_TRUE(panel->loadingTypeImage && panel->loadingTypeText && panel->txtLoading);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);

  panel->ShowImmediately(1.0f);
  EXPECT_TRUE(CoversTheWindow(*panel));
  EXPECT_TRUE(panel->loadingTypeImage->activeInHierarchy());
  EXPECT_FALSE(panel->loadingTypeText->activeInHierarchy());

  panel->ShowLoadingWithText("Loading the town", 1.0f);
  EXPECT_FALSE(panel->loadingTypeImage->activeInHierarchy());
  EXPECT_TRUE(panel->txtLoading->gameObject().activeInHierarchy());
  EXPECT_EQ(panel->txtLoading->text(), "Loading the town");
}

TEST_F(BareLoadingPanelTest, TheCoverLiesOverScreensMadeAfterItAndTakesTheirTaps) {
  LoadingPanel* panel = LoadingPanel::Instance();
  engine::Canvas& screens = MakeCanvas("Screens", 10);
  engine::Button& button =
      MakeButton(screens.gameObject(), "btnPlay", {0.0f, 0.0f}, {1080.0f, 1920.0f});

  panel->ShowImmediately(1.0f);
  EXPECT_EQ(events().RaycastAt(At({0.0f, 0.0f})), &coverOf(*panel))
      << "a screen lies over the loading cover";
  panel->HideImmediately();
  EXPECT_EQ(events().RaycastAt(At({0.0f, 0.0f})), &button.gameObject());
}

TEST_F(BareLoadingPanelTest, UnderASceneCanvasItUsesThatCanvas) {
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create("LoadingPanel", &root());
  auto* panel = holder->AddComponent<LoadingPanel>();
  world.EndBatch();
  ASSERT_TRUE(panel->container);
  EXPECT_EQ(coverOf(*panel).parent(), holder) << "a second canvas was made";
  panel->ShowImmediately(1.0f);
  EXPECT_TRUE(CoversTheWindow(*panel));
}

TEST_F(BareLoadingPanelTest, ItsLookMovesOnRealTimeAndStartsOverAtEachShow) {
  LoadingPanel* panel = LoadingPanel::Instance();
  engine::GameObject& bar = *panel->loadingTypeImage->FindChild("ProgressBar/Fill");
  auto width = [&] { return engine::RectTransform::Of(bar).sizeDelta().x; };
  world.clock().SetTimeScale(0.0f);
  panel->ShowImmediately(1.0f);
  StepFrames(1);
  const float first = width();
  StepFrames(60);
  const float later = width();
  EXPECT_GT(later, first) << "the progress bar stands still while the game is paused";
  EXPECT_LE(later, 680.0f) << "the bar ran out of its track";
  panel->HideImmediately();
  panel->ShowImmediately(1.0f);
  StepFrames(1);
  EXPECT_LT(width(), later);
}

TEST_F(BareLoadingPanelTest, TheBarIsFullBeforeTheShortestStartUpLiftsTheCover) {
  LoadingPanel* panel = LoadingPanel::Instance();
  engine::GameObject& bar = *panel->loadingTypeImage->FindChild("ProgressBar/Fill");
  auto width = [&] { return engine::RectTransform::Of(bar).sizeDelta().x; };
  panel->ShowImmediately(1.0f);
  StepFrames(60);
  EXPECT_LT(width(), 680.0f) << "full at once tells the player nothing";
  AdvanceSeconds(0.9);  // the start-up's shortest wait behind the cover is 2 s
  EXPECT_FLOAT_EQ(width(), 680.0f) << "the cover would leave with the bar part-filled";
  AdvanceSeconds(3.0);
  EXPECT_FLOAT_EQ(width(), 680.0f);
}

// No screens at all, as in the service tests: the cover still keeps its state.
class HeadlessLoadingPanelTest : public test::EngineTest {};

TEST_F(HeadlessLoadingPanelTest, WorksWithoutARenderSystem) {
  LoadingPanel* panel = LoadingPanel::Instance();
  panel->ShowImmediately(1.0f);
  StepFrames(3);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
  panel->HideImmediately();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(LoadingPanel::Instance(), panel);
}

// The built cover in a real window of 540 x 960 (a canvas unit is half a pixel), over a white
// screen made after it, as the game's screens are.
class LoadingPanelGlTest : public test::GlTest {
 protected:
  LoadingPanelGlTest() : GlTest({.title = "knife loading test", .size = {540, 960}}) {}

  // Gold pixels (the title's "FLIP", the progress bar) in a band of canvas units.
  int GoldBetween(float lowUnits, float highUnits) const {
    int gold = 0;
    for (float uy = lowUnits; uy < highUnits; uy += 4.0f)
      for (float ux = -530.0f; ux < 530.0f; ux += 4.0f) {
        const test::Pixel p = AtCanvas(ux, uy);
        if (p.r > 220 && p.g > 160 && p.g < 230 && p.b < 90) ++gold;
      }
    return gold;
  }
};

TEST_F(LoadingPanelGlTest, TheCoverHidesTheScreensInBothModes) {
  LoadingPanel* panel = LoadingPanel::Instance();
  engine::GameObject* screens = engine::GameObject::Create("Screens");
  screens->AddComponent<engine::Canvas>()->SetSortingOrder(10);
  engine::GameObject* white = engine::GameObject::Create("White", screens);
  engine::RectTransform::Of(*white).StretchToParent();
  white->AddComponent<engine::Image>();

  panel->ShowImmediately(1.0f);
  Step(2);
  KeepFrameIfAsked();
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  const test::Pixel top = AtCanvas(0.0f, 940.0f), bottom = AtCanvas(0.0f, -950.0f);
  EXPECT_LT(top.r + top.g, 200) << "no deep violet at the top: the white screen shows";
  EXPECT_GT(top.b, top.g);
  EXPECT_GT(bottom.r, 200) << "no warm coral at the bottom";
  EXPECT_LT(bottom.b, 150);
  EXPECT_GT(GoldBetween(300.0f, 700.0f), 200) << "no gold title";
  int steel = 0;  // the knife's light blue-grey, near its resting place
  for (float uy = -380.0f; uy < 200.0f; uy += 4.0f)
    for (float ux = -200.0f; ux < 200.0f; ux += 4.0f) {
      const test::Pixel p = AtCanvas(ux, uy);
      if (p.r > 150 && p.b > p.r && p.b - p.r < 50 && p.g > 150) ++steel;
    }
  EXPECT_GT(steel, 100) << "no knife";

  panel->ShowLoadingWithText("LOADING THE TOWN", 5.0f);
  Step(20);  // past the container's fade in
  KeepFrameIfAsked(".text.png");
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  EXPECT_EQ(GoldBetween(300.0f, 700.0f), 0) << "the loading graphic shows in text mode";
  int lettering = 0;  // white text on the dark pill in the middle
  for (float uy = -60.0f; uy < 60.0f; uy += 2.0f)
    for (float ux = -400.0f; ux < 400.0f; ux += 2.0f) {
      const test::Pixel p = AtCanvas(ux, uy);
      if (p.r > 230 && p.g > 230 && p.b > 230) ++lettering;
    }
  EXPECT_GT(lettering, 100) << "no message";
  EXPECT_LT(AtCanvas(-400.0f, 100.0f).r + AtCanvas(-400.0f, 100.0f).g, 250) << "no dark pill";
}

}  // namespace
