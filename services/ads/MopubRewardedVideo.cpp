/*
 * Registers events on construction, with auto-fetch off and the app key unused.
 */
#include "services/ads/MopubRewardedVideo.h"

namespace Qivo::Ads {

MopubRewardedVideo::MopubRewardedVideo(const std::string& /*appKey*/, const std::string& adUnit)
    : RewardedVideoAd(adUnit, false) {
  RegisterEvents();
}

}  // namespace Qivo::Ads
