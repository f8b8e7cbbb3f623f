#pragma once
// IronSrcInterstitial: the interstitial placement on the IronSource network. It starts the
// network's "interstitial" unit itself (not through the wrapper), loads through the retry timer
// and maps the network's reports onto the placement: a load failure counts as expired (so the
// timer tries again), closed completes it. Each show arms a 5 s real-time check: when the
// network has not reported that this show started by then, the placement is completed anyway,
// so the game's completion always runs. Its log lines are the placement's ("InterstitialAd").

#include "platform/sdk/MediationNetwork.h"
#include "services/ads/InterstitialAd.h"

#include <memory>
#include <string>

namespace Qivo::Ads {

class IronSrcInterstitial final : public InterstitialAd {
 public:
  static constexpr float kShowTimeoutSeconds = 5.0f;

  // Starts the network's interstitial unit, subscribes and times the first fetch (0.1 s).
  IronSrcInterstitial(const std::string& appKey, const std::string& adUnit);

  void Fetch() override;
  void Show() override;
  void RegisterEvents() override;
  void UnregisterEvents() override;

 private:
  void CheckShowTimeout(const std::shared_ptr<bool>& shown);

  // The current show's "the network reported it started"; each show gets its own, so an
  // earlier show's time-out never reads a later one's.
  std::shared_ptr<bool> _shown = std::make_shared<bool>(false);
  engine::MediationNetworkRef network_;
  engine::MediationSubscriptions subscriptions_;
  // Watched by the pending time-out checks.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Qivo::Ads
