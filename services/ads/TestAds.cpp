/*
 * Gives three test buttons a click handler each, which asks for an ad and logs once before the
 * request and once from its callback. Start subscribes through Bind, which keeps every button with
 * its token, and OnDestroy uses those pairs to unsubscribe.
 */
#include "services/ads/TestAds.h"

#include "platform/core/Log.h"
#include "services/QivoSauce.h"
#include "services/ads/QivoAds.h"

namespace Qivo::Ads {

namespace {
constexpr const char* kTag = "TestAds";
}

void TestAds::Start() {
  Bind(btnShowInterstitial, &TestAds::HandleOnButton_ShowInterstitialClick);
  Bind(btnShowRewardedVideo, &TestAds::HandleOnButton_ShowRewardedVideoClick);
  Bind(btnShowBanner, &TestAds::HandleOnButton_ShowBannerClick);
}

void TestAds::Bind(const engine::Ref<engine::Button>& button, void (TestAds::*handler)()) {
  engine::Button* target = button.get();
  // A button left unset in the scene takes no slot, so every entry below bound_ is a real
  // subscription.
  if (!target) return;
  // Removed in OnDestroy; a button destroyed first takes its list with it.
  const engine::EventToken token =
      target->onClick.Subscribe([this, handler] { (this->*handler)(); });
  // The token is kept because the callback captures this and must not outlive it. There is room
  // for three entries.
  bindings_[bound_++] = Binding{button, token};
}

void TestAds::OnDestroy() {
  for (int i = 0; i < bound_; ++i)
    if (engine::Button* button = bindings_[i].button.get())
      button->onClick.Unsubscribe(bindings_[i].token);
  bound_ = 0;
}

void TestAds::HandleOnButton_ShowInterstitialClick() {
  engine::LogInfo(kTag, "SHOW INTERSTITIAL");
  QivoSauce::ShowInterstitial(
      "", [] { engine::LogInfo(kTag, "SHOWN INTERSTITIAL"); }, true);
}

void TestAds::HandleOnButton_ShowRewardedVideoClick() {
  engine::LogInfo(kTag, "SHOW REWARD");
  QivoSauce::ShowRewardedVideo("", [](bool) { engine::LogInfo(kTag, "SHOWN REWARD"); });
}

void TestAds::HandleOnButton_ShowBannerClick() {
  engine::LogInfo(kTag, "SHOW BANNER");
  QivoAds::ShowBanner([](float) { engine::LogInfo(kTag, "SHOWN BANNER"); });
}

}  // namespace Qivo::Ads
