#pragma once
// MopubBanner: the banner placement for the older mediation network (MoPub). The ads manager
// never creates it in this build and it makes no network calls: every operation is the
// placement's own, so an instance only logs and keeps its flags. It is kept beside the
// IronSource adapters so a second network can be wired in again.

#include "services/ads/BannerAd.h"

#include <string>

namespace Qivo::Ads {

class MopubBanner final : public BannerAd {
 public:
  MopubBanner(const std::string& appKey, const std::string& adUnit);
};

}  // namespace Qivo::Ads
