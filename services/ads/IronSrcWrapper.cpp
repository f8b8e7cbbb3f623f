/*
 * Starts the mediation network one ad unit at a time and remembers the names it has started. The
 * three load methods go through StartUnit, which refuses a name it has seen; consent and pause
 * changes are passed straight on. The list and the flag are static, so they last until
 * ResetForTesting.
 */
#include "services/ads/IronSrcWrapper.h"

#include "platform/sdk/MediationNetwork.h"
#include "services/QivoLog.h"

#include <algorithm>

namespace Qivo::Ads {

namespace {
constexpr std::string_view kTag = "IronSrcWrapper";
}

bool IronSrcWrapper::StartUnit(const char* what, const std::string& appKey,
                               const std::string& adUnit) {
  // Names are compared without their kind, so one name used for a banner and then an interstitial
  // starts just once.
  if (std::find(loadedAdUnits.begin(), loadedAdUnits.end(), adUnit) != loadedAdUnits.end()) {
    QivoLog::LogW(kTag,
                  std::string("Ad unit for ") + what + " " + adUnit + " has already been loaded.");
    return false;
  }
  engine::MediationNetwork::Get().Init(appKey, {adUnit});
  loadedAdUnits.push_back(adUnit);
  return true;
}

void IronSrcWrapper::LoadBannerPluginsForAdUnits(const std::string& appKey,
                                                 const std::string& adUnit) {
  // A refused repeat leaves the flag as it was.
  if (StartUnit("banner", appKey, adUnit)) isInit = true;
}

void IronSrcWrapper::LoadInterstitialPluginsForAdUnits(const std::string& appKey,
                                                       const std::string& adUnit) {
  StartUnit("interstitial", appKey, adUnit);
}

void IronSrcWrapper::LoadRewardedVideoPluginsForAdUnits(const std::string& appKey,
                                                        const std::string& adUnit) {
  StartUnit("rewarded video", appKey, adUnit);
}

void IronSrcWrapper::SetConsent(bool consent) {
  engine::MediationNetwork::Get().SetConsent(consent);
}

void IronSrcWrapper::AppPause(bool pauseStatus) {
  engine::MediationNetwork::Get().OnApplicationPause(pauseStatus);
}

void IronSrcWrapper::ResetForTesting() {
  loadedAdUnits.clear();
  isInit = false;
}

}  // namespace Qivo::Ads
