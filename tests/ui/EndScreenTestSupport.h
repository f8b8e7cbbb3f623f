#pragma once
// Shared set-up for the tests of the screens that end a level (win, lose, second chance): the
// wired level loop with the scripted ad network, a screen built by its own layout beside the
// no-video notice on the loop's canvas, and button presses made the way the pointer makes them.

#include "support/GameTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/TestMediationNetwork.h"
#include "platform/ui/Button.h"
#include "services/QivoSauce.h"
#include "services/ads/QivoAds.h"
#include "ui/NoAdsPanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {

// Presses `button` as the pointer would: only a shown, interactable button clicks.
inline bool Click(const engine::Ref<engine::Button>& button) {
  if (!button || !button->IsInteractable()) return false;
  button->OnPointerClick({});
  return true;
}

inline bool Shown(const engine::Ref<engine::Button>& button) {
  return button && button->gameObject().activeInHierarchy();
}

class EndScreenTest : public LevelLoopTest {
 protected:
  // The scripted ad network: an ad loads in 0.2 s and plays for 1 s.
  void SetUp() override {
    LevelLoopTest::SetUp();
    network = &engine::TestMediationNetwork::Install(world, {.latency = 0.2, .duration = 1.0});
  }

  // Builds the screen `Screen::Build` lays out as `name` on the loop's canvas, then the no-video
  // notice, then whatever `more` adds to the screen and the canvas, all waking together when
  // the batch closes. Call after BuildLoop.
  template <class Screen>
  Screen& BuildScreen(
      const char* name,
      const std::function<void(Screen& screen, engine::GameObject& canvas)>& more = {}) {
    engine::GameObject& canvas = *game->GameUICanvas;
    world.BeginBatch();
    Screen& screen = Screen::Build(canvas, name);
    noAds = &Qivo::NoAdsPanel::Build(canvas, "NoAdsPanel");
    if (more) more(screen, canvas);
    world.EndBatch();
    return screen;
  }

  // Starts the ads and waits for the first rewarded video to load.
  void StartAds() {
    Qivo::QivoAds::Init(true);
    for (int i = 0; i < 120 && !Qivo::QivoSauce::IsRewardedVideoAvailable(); ++i) StepFrames(1);
    ASSERT_TRUE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  }

  engine::TestMediationNetwork* network = nullptr;
  Qivo::NoAdsPanel* noAds = nullptr;
};

}  // namespace test
