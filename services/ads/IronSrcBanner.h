#pragma once
// IronSrcBanner: the banner placement on the IronSource network. Show asks the network for the
// standard banner at the bottom of the screen; Hide and Destroy reach the network only while the
// game wants the banner; the network's loaded, load-failed and clicked reports become the
// placement's reports (a loaded banner is 50 px high).

#include "platform/sdk/MediationNetwork.h"
#include "services/ads/BannerAd.h"

#include <string>

namespace Qivo::Ads {

class IronSrcBanner final : public BannerAd {
 public:
  // Starts the network for `adUnit` (through the wrapper) and subscribes to its reports.
  IronSrcBanner(const std::string& appKey, const std::string& adUnit);

  void Show() override;
  void Hide() override;
  void Destroy() override;
  void RegisterEvents() override;
  void UnregisterEvents() override;

 private:
  engine::MediationNetworkRef network_;
  engine::MediationSubscriptions subscriptions_;
};

}  // namespace Qivo::Ads
