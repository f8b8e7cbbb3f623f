#pragma once
// MopubInterstitial: the interstitial placement for the older mediation network (MoPub). The ads
// manager never creates it in this build and it makes no network calls: every operation is the
// placement's own, so an instance only logs and keeps its flags. It is kept beside the
// IronSource adapters so a second network can be wired in again.

#include "services/ads/InterstitialAd.h"

#include <string>

namespace Qivo::Ads {

class MopubInterstitial final : public InterstitialAd {
 public:
  MopubInterstitial(const std::string& appKey, const std::string& adUnit);
};

}  // namespace Qivo::Ads
