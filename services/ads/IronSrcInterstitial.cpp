/*
 * Loads and shows interstitials through the mediation network and ends a show that the network
 * does not confirm in time. Loads go through the retry timer, which calls Fetch. Show starts a
 * real-time timeout next to the network call; the close report or that timeout leads to Complete,
 * which runs the completion list and times the next load.
 */
#include "services/ads/IronSrcInterstitial.h"

#include "platform/tween/Tweens.h"

namespace Qivo::Ads {

IronSrcInterstitial::IronSrcInterstitial(const std::string& appKey, const std::string& adUnit)
    : InterstitialAd(adUnit, true) {
  engine::MediationNetwork& network = engine::MediationNetwork::Get();
  network.Init(appKey, {std::string(engine::MediationNetwork::kInterstitialUnit)});
  network_ = engine::MediationNetworkRef(network);
  RegisterEvents();
  // Comes after subscribing, so the report of the first load is heard; the load itself starts when
  // the 0.1 s wait expires.
  AutoFetch();
}

void IronSrcInterstitial::Fetch() {
  InterstitialAd::Fetch();
  if (auto* network = network_.get()) network->LoadInterstitial();
}

void IronSrcInterstitial::Show() {
  InterstitialAd::Show();
  // A new flag for each show: a pending timeout keeps the flag of its own show, so a later show
  // cannot change what it reads.
  _shown = std::make_shared<bool>(false);
  if (auto* network = network_.get()) network->ShowInterstitial();
  // Real time: the game may stop its clock while the ad is up.
  std::weak_ptr<int> alive = alive_;
  engine::Tweens::DelayedCall(
      kShowTimeoutSeconds,
      [alive, this, shown = _shown] {
        if (alive.lock()) CheckShowTimeout(shown);
      },
      /*ignoreTimeScale=*/true);
}

void IronSrcInterstitial::CheckShowTimeout(const std::shared_ptr<bool>& shown) {
  DebugLog(std::string("Interstitial show timeout: ") + (*shown ? "False" : "True"));
  if (*shown) return;
  DebugLog("Interstitial forced to complete after timeout");
  Complete();
}

void IronSrcInterstitial::RegisterEvents() {
  InterstitialAd::RegisterEvents();
  auto* network = network_.get();
  if (!network) return;
  using engine::MediationError;
  using engine::MediationNetwork;
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdReady,
                     [this] { OnAdLoadedCallback(); });
  // A load failure only starts the retry timer; OnAdFailed is left to a failed show.
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdLoadFailed,
                     [this](const MediationError&) { OnAdExpiredCallback(); });
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdShowSucceeded, [this] {
    DebugLog("OnIronSrcShownEvent");
    *_shown = true;
  });
  // A failed show leaves the flag false, so the timeout still completes the ad.
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdShowFailed,
                     [this](const MediationError&) { OnAdFailedCallback(); });
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdClicked,
                     [this] { OnAdClickedCallback(); });
  subscriptions_.Add(*network, &MediationNetwork::onInterstitialAdClosed,
                     [this] { OnAdClosedCallback(); });
}

void IronSrcInterstitial::UnregisterEvents() {
  InterstitialAd::UnregisterEvents();
  subscriptions_.Clear();
}

}  // namespace Qivo::Ads
