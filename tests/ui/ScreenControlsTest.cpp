// The pieces the screens share around their controls: a wired click reaches its screen's
// handler only while the screen lives, the starter button sits where its Build put it, the
// switches pass over controls a layout left out or that are gone, and a screen without the
// control that ends it warns once and ends itself in the next frame, unless it is gone by then.

#include "support/LogCapture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScreenControls.h"
#include "ui/UnbuiltScreen.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Ref;

// A screen that counts into a counter outside itself, so a call after its death shows.
class CountingScreen final : public engine::Component {
 public:
  int* calls = nullptr;
  void Handle() { ++*calls; }
};

// Asks, from inside a frame, to be ended in the next frame, and is destroyed at the end of this
// one: the end must then never come.
class ScreenDestroyedFirst final : public engine::Component {
 public:
  int* calls = nullptr;
  void Update() override {
    if (asked_) return;
    asked_ = true;
    Qivo::EndUnbuiltScreen(*this, "Screen", "no way on", &ScreenDestroyedFirst::End);
    engine::Destroy(this);
  }
  void End() { ++*calls; }

 private:
  bool asked_ = false;
};

class ScreenControlsTest : public test::UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  int calls = 0;

  CountingScreen& Screen() {
    auto* screen = GameObject::Create("Screen")->AddComponent<CountingScreen>();
    screen->calls = &calls;
    return *screen;
  }
};

TEST_F(ScreenControlsTest, AWiredClickReachesTheHandlerOnlyWhileTheScreenLives) {
  engine::Button& button =
      Qivo::MakeButton(canvas.gameObject(), "btnPlay", {0.0f, 0.0f}, {300.0f, 120.0f});
  CountingScreen& screen = Screen();
  Qivo::WireClick(Ref<engine::Button>(&button), screen, &CountingScreen::Handle);
  Qivo::WireClick(Ref<engine::Button>(), screen, &CountingScreen::Handle);  // left out: nothing

  Tap(At({0.0f, 0.0f}));
  EXPECT_EQ(calls, 1);
  Tap(At({0.0f, 0.0f}));
  EXPECT_EQ(calls, 2);

  engine::Destroy(&screen.gameObject());
  StepFrames(1);
  Tap(At({0.0f, 0.0f}));
  EXPECT_EQ(calls, 2) << "a click reached a destroyed screen";
}

TEST_F(ScreenControlsTest, TheStarterButtonSitsAtItsPositionFromTheParentsCentre) {
  engine::Button& button =
      Qivo::MakeButton(canvas.gameObject(), "btnYes", {-180.0f, 200.0f}, {300.0f, 120.0f});
  EXPECT_EQ(button.gameObject().parent(), &canvas.gameObject());
  EXPECT_EQ(button.gameObject().name(), "btnYes");
  EXPECT_EQ(engine::RectTransform::Of(button.gameObject()).sizeDelta(), glm::vec2(300.0f, 120.0f));
  // It spans x from -330 to -30 and y from 140 to 260 around the canvas's centre.
  EXPECT_EQ(events().RaycastAt(At({-320.0f, 200.0f})), &button.gameObject());
  EXPECT_EQ(events().RaycastAt(At({-40.0f, 250.0f})), &button.gameObject());
  EXPECT_EQ(events().RaycastAt(At({-20.0f, 200.0f})), nullptr) << "past its right";
  EXPECT_EQ(events().RaycastAt(At({-180.0f, 130.0f})), nullptr) << "below its bottom";
  EXPECT_EQ(events().RaycastAt(At({180.0f, -200.0f})), nullptr) << "mirrored through the centre";
}

TEST_F(ScreenControlsTest, TheSwitchesActOnLiveControlsAndPassOverMissingOnes) {
  engine::Button& button = Qivo::MakeButton(canvas.gameObject(), "btn", {0, 0}, {100, 100});
  const Ref<engine::Button> live(&button);
  const Ref<GameObject> object(&button.gameObject());
  Qivo::SetShown(live, false);
  EXPECT_FALSE(button.gameObject().activeSelf());
  Qivo::SetShown(object, true);
  EXPECT_TRUE(button.gameObject().activeSelf());
  Qivo::SetInteractable(live, false);
  EXPECT_FALSE(button.interactable());
  Qivo::SetInteractable(live, true);
  EXPECT_TRUE(button.interactable());

  engine::Destroy(&button.gameObject());
  StepFrames(1);
  ASSERT_TRUE(live.expired());
  // A control the layout left out, and one that is gone: nothing to do, nothing to crash on.
  for (const Ref<engine::Button>& missing : {Ref<engine::Button>(), live}) {
    Qivo::SetShown(missing, true);
    Qivo::SetInteractable(missing, false);
  }
  Qivo::SetShown(object, true);
  Qivo::SetShown(Ref<GameObject>(), false);
}

TEST_F(ScreenControlsTest, AnUnbuiltScreenWarnsOnceAndEndsItselfInTheNextFrame) {
  test::LogCapture log;
  CountingScreen& screen = Screen();
  Qivo::EndUnbuiltScreen(screen, "Screen", "no way on in this scene", &CountingScreen::Handle);
  EXPECT_EQ(calls, 0) << "ended from inside the call";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(log.lines[0].tag, "Screen");
  EXPECT_EQ(log.lines[0].message, "no way on in this scene");
  StepFrames(1);
  EXPECT_EQ(calls, 1);
  StepFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ScreenControlsTest, AnUnbuiltScreenGoneBeforeTheNextFrameIsNotEnded) {
  test::LogCapture log;
  auto* screen = GameObject::Create("Screen")->AddComponent<ScreenDestroyedFirst>();
  screen->calls = &calls;
  StepFrames(1);  // asks and is destroyed
  ASSERT_EQ(log.lines.size(), 1u);
  StepFrames(3);
  EXPECT_EQ(calls, 0);
}

}  // namespace
