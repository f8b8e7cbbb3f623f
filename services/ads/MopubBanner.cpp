/*
 * Registers the banner's events on construction and ignores the app key.
 */
#include "services/ads/MopubBanner.h"

namespace Qivo::Ads {

MopubBanner::MopubBanner(const std::string& /*appKey*/, const std::string& adUnit)
    : BannerAd(adUnit) {
  RegisterEvents();
}

}  // namespace Qivo::Ads
