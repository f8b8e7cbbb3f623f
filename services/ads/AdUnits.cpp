/*
 * Moves the three ad unit names into the object; a single non-empty name is enough for the set to
 * count as not empty.
 */
#include "services/ads/AdUnits.h"

#include <utility>

namespace Qivo::Ads {

AdUnits::AdUnits(std::string bannerAdUnit, std::string interstitialAdUnit,
                 std::string rewardedVideoAdUnit)
    : BannerAdUnit(std::move(bannerAdUnit)),
      InterstitialAdUnit(std::move(interstitialAdUnit)),
      RewardedVideoAdUnit(std::move(rewardedVideoAdUnit)) {}

bool AdUnits::IsEmpty() const {
  return BannerAdUnit.empty() && InterstitialAdUnit.empty() && RewardedVideoAdUnit.empty();
}

}  // namespace Qivo::Ads
