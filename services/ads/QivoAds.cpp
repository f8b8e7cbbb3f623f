/*
 * Runs the game's ads: Init picks units and key, sends consent and starts a routine that creates
 * the placements over the following frames. Requests to show an ad check that the placement is
 * there and fit to show, subscribe the callbacks and then start it; a refused interstitial or
 * rewarded video is answered at once. Banner requests made before the network is up wait in
 * bannerShouldShow and bannerCallback until the routine replays them. The pacing rules are shared
 * objects, so a running ad keeps the set it started with when new rules are put in place.
 */
#include "services/ads/QivoAds.h"

#include "platform/core/Application.h"
#include "services/QivoAnalytics.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/ads/IronSrcBanner.h"
#include "services/ads/IronSrcInterstitial.h"
#include "services/ads/IronSrcRewardedVideo.h"
#include "services/ads/IronSrcWrapper.h"

#include <utility>

namespace Qivo::Ads {

namespace {

void Log(std::string_view message) {
  QivoLog::Log(QivoAds::kTag, message);
}

}  // namespace

const std::shared_ptr<InterstitialAdDisplayConditions>& QivoAds::Conditions() {
  // Made by Init (or by an earlier use) rather than at program start: the rules read the
  // preference store.
  if (!interstitialAdDisplayConditions)
    interstitialAdDisplayConditions = std::make_shared<InterstitialAdDisplayConditions>();
  return interstitialAdDisplayConditions;
}

void QivoAds::Init(bool consent) {
  // The manager's own 30/30/3 rules, in force from start-up until the remote values replace them
  // (the store is open by now, and their line leads the ads' start-up in the log).
  Conditions();
  const QivoGameConfig& config = QivoBehaviour::Config();
  if (mediationType == MediationType::IronSrc) {
    adUnits = AdUnits(std::string(engine::MediationNetwork::kBannerUnit),
                      std::string(engine::MediationNetwork::kInterstitialUnit),
                      std::string(engine::MediationNetwork::kRewardedVideoUnit));
    // The key is per phone platform; anywhere else (the desktop) the network gets none.
    switch (engine::Application::platform()) {
      case engine::RuntimePlatform::IPhonePlayer:
        appKey = config.IronSourceIOSAppKey;
        break;
      case engine::RuntimePlatform::Android:
        appKey = config.IronSourceAndroidAppKey;
        break;
      default:
        // Cleared, not left alone, so a key from an earlier Init cannot remain.
        appKey.clear();
        break;
    }
  }
  // Consent goes to the network before the routine below creates its placements.
  SetConsent(consent);
  Log("Initializing Ads with: " + adUnits.BannerAdUnit + ", " + adUnits.InterstitialAdUnit + ", " +
      adUnits.RewardedVideoAdUnit);
  QivoBehaviour::InvokeRoutine(RequestAdsRoutine());
}

engine::Routine QivoAds::RequestAdsRoutine() {
  if (adUnits.BannerAdUnit.empty()) {
    Log("Banner ad unit is empty, no banners will be fetched or displayed.");
  } else {
    // One frame is given up before each placement, so with three units set they come up on
    // separate frames; an empty unit name skips its frame too.
    co_await engine::NextFrame();
    if (bannerAd) {
      bannerAd->Destroy();
      bannerAd.reset();
    }
    bannerAd = std::make_unique<IronSrcBanner>(appKey, adUnits.BannerAdUnit);
    bannerAd->OnAdClicked.Subscribe([] { QivoAnalytics::OnBNClicked(); });
    if (bannerShouldShow) {
      Log("Showing banner called before initialization ...");
      // The banner and its click listener are in place by now. The callback is passed as a copy,
      // so the stored one is cleared below or it would be kept on.
      ShowBanner(bannerCallback);
      bannerShouldShow = false;
      bannerCallback = nullptr;
    }
  }

  if (adUnits.InterstitialAdUnit.empty()) {
    Log("Interstitial ad unit is empty, no interstitial ad will be fetched or displayed.");
  } else {
    co_await engine::NextFrame();
    interstitialAd = std::make_unique<IronSrcInterstitial>(appKey, adUnits.InterstitialAdUnit);
    interstitialAd->OnAdClicked.Subscribe([] { QivoAnalytics::OnFSClicked(); });
  }

  if (adUnits.RewardedVideoAdUnit.empty()) {
    Log("Rewarded video ad unit is empty, no rewarded video ad will be fetched or displayed.");
    co_return;
  }
  co_await engine::NextFrame();
  rewardedVideoAd = std::make_unique<IronSrcRewardedVideo>(appKey, adUnits.RewardedVideoAdUnit);
  rewardedVideoAd->OnAdClicked.Subscribe([] { QivoAnalytics::OnRVClicked(); });
}

void QivoAds::SetConsent(bool consent) {
  IronSrcWrapper::SetConsent(consent);
}

void QivoAds::ShowBanner(std::function<void(float)> onBannerDisplayed) {
  if (!IronSrcWrapper::IsSdkInitialized()) {
    Log("Banner will show after Ads SDK init");
    bannerShouldShow = true;
    // One request is held: a second early call replaces the callback of the first.
    bannerCallback = std::move(onBannerDisplayed);
    return;
  }
  if (!bannerAd) {
    Log("No registered banner ad unit.");
    return;
  }
  if (bannerAd->IsShowing()) {
    Log("Banner is already showing");
    return;
  }
  Log("Showing banner ...");
  // Subscribed before Show, so a report from inside that call is not missed. The returns above
  // drop the callback uncalled when there is no banner or it is already up.
  if (onBannerDisplayed) bannerAd->OnAdShown.Subscribe(std::move(onBannerDisplayed));
  bannerAd->Show();
}

void QivoAds::HideBanner() {
  if (!IronSrcWrapper::IsSdkInitialized()) {
    Log("Banner will no longer show after Ads SDK init");
    // Cancels the remembered request, so the routine does not replay it.
    bannerShouldShow = false;
    bannerCallback = nullptr;
    return;
  }
  if (!bannerAd) {
    Log("No registered banner ad unit.");
  } else if (!bannerAd->IsShowing()) {
    Log("Banner is not displayed");
  } else {
    Log("Hiding banner ...");
    bannerAd->Hide();
  }
}

bool QivoAds::IsInterstitialAvailable() {
  return interstitialAd && interstitialAd->IsLoaded();
}

void QivoAds::ShowInterstitial(const std::string& placement, std::function<void()> onComplete,
                               bool ignoreConditions) {
  // Null means the ad may be shown. The missing placement is tested first because the last test
  // dereferences it; ignoreConditions skips the pacing rules but not the loaded check.
  const char* refusal = nullptr;
  if (!interstitialAd) {
    refusal = "No registered interstitial ad unit.";
  } else if (!ignoreConditions && !Conditions()->AreConditionsMet()) {
    refusal = "Interstitial ad display conditions not met.";
  } else if (!interstitialAd->IsLoaded()) {
    refusal = "Interstitial ad is not loaded yet.";
  }
  if (refusal) {
    Log(refusal);
    if (onComplete) onComplete();
    return;
  }
  Log("Displaying an interstitial ad ...");
  ShowingInterstitialPlacement = placement;
  // The rules in force now, even if they are replaced before the ad ends.
  std::shared_ptr<InterstitialAdDisplayConditions> conditions = Conditions();
  interstitialAd->OnComplete.Subscribe([conditions] { conditions->InterstitialDisplayed(); });
  if (onComplete) interstitialAd->OnComplete.Subscribe(std::move(onComplete));
  QivoAnalytics::OnFsShown();
  interstitialAd->Show();
}

bool QivoAds::IsRewardedVideoAvailable() {
  return rewardedVideoAd && rewardedVideoAd->IsLoaded();
}

void QivoAds::ShowRewardedVideo(const std::string& placement,
                                std::function<void(bool)> onComplete) {
  // Stored before a completion can run, since LastRewardedVideoFailed is read from inside it. With
  // no video ready it is true and onComplete gets false; with one ready it is false, and the
  // placement's own flag then tells whether the network failed to show it.
  rewardedVideoUnavailable = !(rewardedVideoAd && rewardedVideoAd->IsLoaded());
  if (!rewardedVideoUnavailable) {
    Log("Displaying a rewarded video ad ...");
    ShowingRewardPlacement = placement;
    std::shared_ptr<InterstitialAdDisplayConditions> conditions = Conditions();
    rewardedVideoAd->OnComplete.Subscribe(
        [conditions](bool completed) { conditions->RewardedVideoDisplayed(completed); });
    if (onComplete) rewardedVideoAd->OnComplete.Subscribe(std::move(onComplete));
    QivoAnalytics::OnRvShown();
    rewardedVideoAd->Show();
    return;
  }
  Log(rewardedVideoAd ? "Rewarded video ad is not loaded yet."
                      : "No registered rewarded video ad unit.");
  if (onComplete) onComplete(false);
}

bool QivoAds::LastRewardedVideoFailed() {
  return rewardedVideoUnavailable || (rewardedVideoAd && rewardedVideoAd->LastShowFailed());
}

void QivoAds::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                  int delayInSecondsBetweenInterstitialAds,
                                                  int maxGamesBetweenInterstitialAds) {
  // A new object, so an ad now on screen reports its end to the old rules and the new ones do not
  // count it.
  interstitialAdDisplayConditions = std::make_shared<InterstitialAdDisplayConditions>(
      delayInSecondsBeforeFirstInterstitialAd, delayInSecondsBetweenInterstitialAds,
      maxGamesBetweenInterstitialAds);
}

void QivoAds::SetInterstitialAdsDisplayConditions(int maxGamesBetweenInterstitialAds) {
  interstitialAdDisplayConditions =
      std::make_shared<InterstitialAdDisplayConditions>(maxGamesBetweenInterstitialAds);
}

void QivoAds::OnGamePlayed() {
  ++Conditions()->gamesPlayedSinceLastInterstitial;
}

void QivoAds::AppPause(bool pauseStatus) {
  IronSrcWrapper::AppPause(pauseStatus);
}

void QivoAds::ResetForTesting() {
  bannerAd.reset();
  interstitialAd.reset();
  rewardedVideoAd.reset();
  adUnits = AdUnits();
  appKey.clear();
  interstitialAdDisplayConditions.reset();
  bannerShouldShow = false;
  bannerCallback = nullptr;
  ShowingInterstitialPlacement.clear();
  ShowingRewardPlacement.clear();
  rewardedVideoUnavailable = false;
  // Without this the next Init would find its units already listed as started, and the network
  // would count as initialised before a banner exists.
  IronSrcWrapper::ResetForTesting();
  // The held reward is static, so destroying the placement above does not clear it.
  IronSrcRewardedVideo::ResetForTesting();
}

}  // namespace Qivo::Ads
