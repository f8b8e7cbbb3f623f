/*
 * Clicks the buttons of an ad test panel and compares, in order, the messages logged under the tag
 * "TestAds". Each test assigns its buttons to the panel before it steps a frame or starts the
 * services, then invokes onClick directly, so no pointer input is involved. The log capture, the
 * ad network and the start helpers come from the base fixture.
 */
#include "tests/services/ads/AdsTestSupport.h"

#include "platform/core/GameObject.h"
#include "services/ads/TestAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::Ads::TestAds;

class TestAdsTest : public test::AdsTest {
 protected:
  engine::Button* AddButton(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Button>();
  }
  // The panel's own lines, which bypass the service log.
  std::vector<std::string> PanelLines() const {
    std::vector<std::string> found;
    for (const auto& line : log.lines) {
      if (line.tag != "TestAds") continue;
      // A non-fatal check, as gtest's ASSERT macros can't be used in a function that returns a
      // value; a wrong prefix fails the test but the message is still collected.
      EXPECT_NE(line.line.find("engine/TestAds: "), std::string::npos) << line.line;
      found.push_back(line.message);
    }
    return found;
  }
};

TEST_F(TestAdsTest, TheButtonsShowAdsAndSayWhenTheyAreDone) {
  engine::Button* banner = AddButton("btnShowBanner");
  engine::Button* interstitial = AddButton("btnShowInterstitial");
  engine::Button* rewarded = AddButton("btnShowRewardedVideo");
  auto* panel = engine::GameObject::Create("TestAds")->AddComponent<TestAds>();
  panel->btnShowBanner = banner;
  panel->btnShowInterstitial = interstitial;
  panel->btnShowRewardedVideo = rewarded;
  StartWithLoadedAds({.latency = 0.2, .duration = 1.0});

  interstitial->onClick.Invoke();  // forced: it shows although the run is young
  EXPECT_TRUE(network->IsShowingAd());
  // 1.1 s outlasts the 1.0 s ad duration, so the interstitial is over before the next click.
  AdvanceSeconds(1.1);
  rewarded->onClick.Invoke();
  AdvanceSeconds(1.1);
  banner->onClick.Invoke();
  AdvanceSeconds(0.3);
  EXPECT_EQ(PanelLines(),
            (std::vector<std::string>{"SHOW INTERSTITIAL", "SHOWN INTERSTITIAL", "SHOW REWARD",
                                      "SHOWN REWARD", "SHOW BANNER", "SHOWN BANNER"}));
}

TEST_F(TestAdsTest, ARefusedRewardedVideoStillSaysShown) {
  engine::Button* rewarded = AddButton("btnShowRewardedVideo");
  auto* panel = engine::GameObject::Create("TestAds")->AddComponent<TestAds>();
  panel->btnShowRewardedVideo = rewarded;
  // With fill at 0.0 and no frame stepped after the click, both lines have to be logged inside
  // Invoke itself.
  StartServices({.fill = 0.0});
  StepFrames(1);
  rewarded->onClick.Invoke();
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"SHOW REWARD", "SHOWN REWARD"}));
}

TEST_F(TestAdsTest, AGonePanelNoLongerAnswersItsButtons) {
  // The button sits on an object of its own, not under the panel's, so it outlives the panel and
  // can still be clicked.
  engine::Button* banner = AddButton("btnShowBanner");
  engine::GameObject* holder = engine::GameObject::Create("TestAds");
  holder->AddComponent<TestAds>()->btnShowBanner = banner;
  StepFrames(1);
  engine::Destroy(holder);
  StepFrames(1);
  banner->onClick.Invoke();
  EXPECT_TRUE(PanelLines().empty());
}

}  // namespace
