#pragma once
// AdUnits: the three ad unit names the ads manager requests placements for. An empty name means
// that kind of ad is never fetched or shown.

#include <string>

namespace Qivo::Ads {

class AdUnits {
 public:
  AdUnits() = default;
  AdUnits(std::string bannerAdUnit, std::string interstitialAdUnit,
          std::string rewardedVideoAdUnit);

  // True when all three names are empty.
  bool IsEmpty() const;

  std::string BannerAdUnit;
  std::string InterstitialAdUnit;
  std::string RewardedVideoAdUnit;
};

}  // namespace Qivo::Ads
