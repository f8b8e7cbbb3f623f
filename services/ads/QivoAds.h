#pragma once
// QivoAds: the static ads manager behind the service facade. Init creates the banner,
// interstitial and rewarded-video placements for the IronSource network one frame apart (on the
// service object); a banner asked for before the network is ready is remembered and shown when
// the banner placement exists. Every interstitial request that is not forced goes through the
// pacing rules, which learn of every interstitial, every rewarded video and every finished game.
// Shows are reported to analytics with the caller's placement name.
//
// Nothing waits on a refused request: an interstitial's completion is called at once, a rewarded
// video's completion at once with false. A shown interstitial completes once, when it closes or
// after its 5 s show time-out; a rewarded video completes once, with true only when the reward
// was earned. Log tag "QivoAds". Main thread only.

#include "platform/routine/Routine.h"
#include "services/ads/AdUnits.h"
#include "services/ads/BannerAd.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/InterstitialAdDisplayConditions.h"
#include "services/ads/RewardedVideoAd.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Qivo::Ads {

class QivoAds {
 public:
  QivoAds() = delete;

  enum class MediationType : int { Mopub = 0, IronSrc = 1 };

  static constexpr std::string_view kTag = "QivoAds";

  // Placements of the last interstitial and rewarded video shown, for the analytics events.
  inline static std::string ShowingInterstitialPlacement;
  inline static std::string ShowingRewardPlacement;

  // Start-up: unit names and key from the settings, consent to the network, then the placements
  // over the next frames. Called once by the service start-up.
  static void Init(bool consent);
  static void SetConsent(bool consent);

  // Shows the banner now or as soon as the banner placement exists; the callback (optional) gets
  // the banner's height once it has loaded. Ignored, callback included, while already showing.
  static void ShowBanner(std::function<void(float)> onBannerDisplayed = {});
  // Hides the banner, or cancels one asked for before the network was ready.
  static void HideBanner();

  static bool IsInterstitialAvailable();
  // Asks the pacing rules unless ignoreConditions; onComplete (optional) is called exactly once.
  static void ShowInterstitial(const std::string& placement, std::function<void()> onComplete = {},
                               bool ignoreConditions = false);
  // Asks the network.
  static bool IsRewardedVideoAvailable();
  // onComplete (optional) is called exactly once, with true only when the reward was earned.
  static void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete);
  // Why the last rewarded video that reported false gave nothing: true when it could not play
  // (none was ready, or the network failed to show it), false when it played and ended without
  // the reward. Read it from inside that completion.
  static bool LastRewardedVideoFailed();

  // Replaces the pacing rules; they start afresh (games count and display times).
  static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                  int delayInSecondsBetweenInterstitialAds,
                                                  int maxGamesBetweenInterstitialAds);
  // The same with 30 s and 30 s.
  static void SetInterstitialAdsDisplayConditions(int maxGamesBetweenInterstitialAds);
  // One finished game for the pacing rules.
  static void OnGamePlayed();
  static void AppPause(bool pauseStatus);

  // Read-outs.
  static MediationType mediation() { return mediationType; }
  static const AdUnits& AdUnitsInUse() { return adUnits; }
  static const std::string& AppKey() { return appKey; }
  // The placements, null until the start-up routine has created them.
  static BannerAd* BannerPlacement() { return bannerAd.get(); }
  static InterstitialAd* InterstitialPlacement() { return interstitialAd.get(); }
  static RewardedVideoAd* RewardedVideoPlacement() { return rewardedVideoAd.get(); }
  // The pacing rules in force (30/30/3 until replaced), made by Init or on an earlier use.
  static InterstitialAdDisplayConditions& DisplayConditions() { return *Conditions(); }
  // A banner request waiting for the network.
  static bool BannerShouldShow() { return bannerShouldShow; }

  // Back to a fresh process: no placements, default pacing made anew on next use, the network
  // wrapper forgotten.
  static void ResetForTesting();

 private:
  static engine::Routine RequestAdsRoutine();
  static const std::shared_ptr<InterstitialAdDisplayConditions>& Conditions();

  inline static MediationType mediationType = MediationType::IronSrc;
  inline static std::unique_ptr<BannerAd> bannerAd;
  inline static std::unique_ptr<InterstitialAd> interstitialAd;
  inline static std::unique_ptr<RewardedVideoAd> rewardedVideoAd;
  inline static AdUnits adUnits;
  inline static std::string appKey;
  inline static bool rewardedVideoUnavailable = false;
  // Shared: a completion list already holding the old rules keeps calling them once replaced.
  inline static std::shared_ptr<InterstitialAdDisplayConditions> interstitialAdDisplayConditions;
  inline static bool bannerShouldShow = false;
  inline static std::function<void(float)> bannerCallback;
};

}  // namespace Qivo::Ads

namespace Qivo {
// The facade and the game know the manager as Qivo::QivoAds too.
using Ads::QivoAds;
}  // namespace Qivo
