/*
 * Plays a rewarded video and turns the network's separate reports into one true or false outcome.
 * Show makes a fresh watch object that stands for the show until its outcome is chosen; a timer or
 * wait started for another watch does nothing. The reward report is merely stored, and the close
 * report starts a short wait for it. Real-time checks give the outcome when the reports or the
 * wait do not.
 */
#include "services/ads/IronSrcRewardedVideo.h"

#include "platform/tween/Tweens.h"
#include "services/QivoBehaviour.h"
#include "services/ads/IronSrcWrapper.h"

namespace Qivo::Ads {

IronSrcRewardedVideo::IronSrcRewardedVideo(const std::string& appKey, const std::string& adUnit)
    : RewardedVideoAd(adUnit, false) {
  IronSrcWrapper::LoadRewardedVideoPluginsForAdUnits(appKey, adUnit);
  network_ = engine::MediationNetworkRef(engine::MediationNetwork::Get());
  RegisterEvents();
}

bool IronSrcRewardedVideo::IsLoaded() {
  auto* network = network_.get();
  return network && network->IsRewardedVideoAvailable();
}

void IronSrcRewardedVideo::Show() {
  RewardedVideoAd::Show();
  // The report is static and outlives a show, so one left from the last video would pay for this
  // one.
  reward.reset();
  watch_ = std::make_shared<ShowWatch>();
  // Armed before the network is asked, so a failure reported from inside that call still finds a
  // watch to drop.
  ArmTimeout();
  if (auto* network = network_.get()) network->ShowRewardedVideo();
}

void IronSrcRewardedVideo::ArmTimeout() {
  if (!watch_) return;
  std::weak_ptr<int> alive = alive_;
  std::weak_ptr<ShowWatch> watch = watch_;
  // A later arming outdates the one before: Show sets 1, an impression makes it 2 and the close
  // sets 3, so the check holding 1 does nothing and the one holding 3 can act.
  const uint64_t armed = ++watch_->armed;
  // Real time, as the interstitial's: the game may stop its clock while the ad is up.
  engine::Tweens::DelayedCall(
      kReportTimeoutSeconds,
      [alive, watch, armed, this] {
        const std::shared_ptr<ShowWatch> current = watch.lock();
        if (alive.lock() && current && current == watch_ && current->armed == armed) CheckTimeout();
      },
      /*ignoreTimeScale=*/true);
}

void IronSrcRewardedVideo::CheckTimeout() {
  DebugLog("Rewarded video forced to complete after timeout");
  // Dropped before Complete, whose callbacks may start another show and with it a new watch that
  // must survive.
  watch_.reset();
  Complete(reward.has_value());
}

void IronSrcRewardedVideo::OnClosed() {
  // Off the screen now: the outcome follows within a second, or the time-out gives it.
  ArmTimeout();
  std::weak_ptr<int> alive = alive_;
  QivoBehaviour::InvokeCondition([] { return reward.has_value(); },
                                 [alive, this, watch = watch_] {
                                   // Given already (the time-out) or a new show under way.
                                   if (!alive.lock() || watch != watch_) return;
                                   watch_.reset();
                                   if (reward) {
                                     OnAdReceivedRewardCallback();
                                   } else {
                                     OnAdClosedCallback();
                                   }
                                 },
                                 0.0f, kLateRewardSeconds);
}

void IronSrcRewardedVideo::RegisterEvents() {
  RewardedVideoAd::RegisterEvents();
  auto* network = network_.get();
  if (!network) return;
  using engine::MediationError;
  using engine::MediationNetwork;
  using engine::MediationPlacement;
  subscriptions_.Add(*network, &MediationNetwork::onRewardedVideoAdShowFailed,
                     [this](const MediationError& error) {
                       // With the watch gone, the time-out armed by Show cannot complete this show
                       // again.
                       watch_.reset();
                       OnAdFailedToPlayCallback(error.description);
                     });
  // The video is on screen: no time-out runs until it leaves.
  subscriptions_.Add(*network, &MediationNetwork::onImpressionDataReady,
                     [this](const engine::MediationImpressionData& impression) {
                       // Counting up without arming cancels the pending check; an impression of
                       // another ad unit leaves it running.
                       if (watch_ && impression.adUnit == adUnit()) ++watch_->armed;
                     });
  subscriptions_.Add(*network, &MediationNetwork::onRewardedVideoAdClicked,
                     [this](const MediationPlacement&) { OnAdClickedCallback(); });
  subscriptions_.Add(*network, &MediationNetwork::onRewardedVideoAdRewarded,
                     [](const MediationPlacement& placement) { reward = placement; });
  subscriptions_.Add(*network, &MediationNetwork::onRewardedVideoAdClosed, [this] { OnClosed(); });
}

void IronSrcRewardedVideo::UnregisterEvents() {
  RewardedVideoAd::UnregisterEvents();
  subscriptions_.Clear();
}

}  // namespace Qivo::Ads
