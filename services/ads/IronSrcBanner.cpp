/*
 * Forwards the banner's show, hide and destroy calls to the mediation network and feeds the
 * network's reports back into the base class. The constructor starts the network, keeps a
 * reference and only then subscribes, since RegisterEvents adds no subscriptions while that
 * reference is empty.
 */
#include "services/ads/IronSrcBanner.h"

#include "services/ads/IronSrcWrapper.h"

namespace Qivo::Ads {

IronSrcBanner::IronSrcBanner(const std::string& appKey, const std::string& adUnit)
    : BannerAd(adUnit) {
  IronSrcWrapper::LoadBannerPluginsForAdUnits(appKey, adUnit);
  network_ = engine::MediationNetworkRef(engine::MediationNetwork::Get());
  RegisterEvents();
}

void IronSrcBanner::Show() {
  BannerAd::Show();
  if (auto* network = network_.get()) network->LoadBanner();
}

void IronSrcBanner::Hide() {
  // Asked before the base call, which clears the flag; the other way round the network would never
  // be told to hide.
  if (IsShowing())
    if (auto* network = network_.get()) network->HideBanner();
  BannerAd::Hide();
}

void IronSrcBanner::Destroy() {
  if (IsShowing())
    if (auto* network = network_.get()) network->DestroyBanner();
  // The base calls the virtual UnregisterEvents, which also clears subscriptions_ here.
  BannerAd::Destroy();
}

void IronSrcBanner::RegisterEvents() {
  BannerAd::RegisterEvents();
  auto* network = network_.get();
  if (!network) return;
  using engine::MediationNetwork;
  subscriptions_.Add(*network, &MediationNetwork::onBannerAdLoaded,
                     [this] { OnAdLoadedCallback(MediationNetwork::kStandardBannerHeight); });
  subscriptions_.Add(
      *network, &MediationNetwork::onBannerAdLoadFailed,
      [this](const engine::MediationError& error) { OnAdFailedCallback(error.description); });
  subscriptions_.Add(*network, &MediationNetwork::onBannerAdClicked,
                     [this] { OnAdClickedCallback(); });
}

void IronSrcBanner::UnregisterEvents() {
  BannerAd::UnregisterEvents();
  subscriptions_.Clear();
}

}  // namespace Qivo::Ads
