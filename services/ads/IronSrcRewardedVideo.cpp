#include "services/ads/IronSrcRewardedVideo.h"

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
  reward.reset();
  if (auto* network = network_.get()) network->ShowRewardedVideo();
}

void IronSrcRewardedVideo::OnClosed() {
  std::weak_ptr<int> alive = alive_;
  QivoBehaviour::InvokeCondition([] { return reward.has_value(); },
                                 [alive, this] {
                                   if (!alive.lock()) return;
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
  subscriptions_.Add(
      *network, &MediationNetwork::onRewardedVideoAdShowFailed,
      [this](const MediationError& error) { OnAdFailedToPlayCallback(error.description); });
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
