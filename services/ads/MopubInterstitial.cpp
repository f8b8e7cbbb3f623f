/*
 * Registers the interstitial's events on construction and ignores the app key.
 */
#include "services/ads/MopubInterstitial.h"

namespace Qivo::Ads {

MopubInterstitial::MopubInterstitial(const std::string& /*appKey*/, const std::string& adUnit)
    : InterstitialAd(adUnit, true) {
  RegisterEvents();
}

}  // namespace Qivo::Ads
