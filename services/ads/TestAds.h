#pragma once
// TestAds: a developer's panel of three buttons (set in the scene) that show a banner, a forced
// interstitial and a rewarded video through the service facade, to try the ad network by hand.
// It writes what it does straight to the engine's log (tag "TestAds"), not through QivoLog, so
// the lines show whatever the service log level is.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Qivo::Ads {

class TestAds : public engine::Component {
 public:
  engine::Ref<engine::Button> btnShowBanner;
  engine::Ref<engine::Button> btnShowInterstitial;
  engine::Ref<engine::Button> btnShowRewardedVideo;

  // Binds the buttons that are set.
  void Start() override;
  void OnDestroy() override;

  void HandleOnButton_ShowBannerClick();
  void HandleOnButton_ShowInterstitialClick();
  void HandleOnButton_ShowRewardedVideoClick();

 private:
  struct Binding {
    engine::Ref<engine::Button> button;
    engine::EventToken token = 0;
  };
  void Bind(const engine::Ref<engine::Button>& button, void (TestAds::*handler)());

  Binding bindings_[3];
  int bound_ = 0;
};

}  // namespace Qivo::Ads
