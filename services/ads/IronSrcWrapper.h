#pragma once
// IronSrcWrapper: starts the IronSource mediation network for an ad unit at most once and
// passes consent and the application's pause state to it. Starting the banner unit is what the
// ads manager takes as "the network is initialised" (IsSdkInitialized): banner requests made
// before then are remembered and carried out afterwards. Log tag "IronSrcWrapper".

#include <string>
#include <vector>

namespace Qivo::Ads {

class IronSrcWrapper {
 public:
  IronSrcWrapper() = delete;

  // Each starts the network for `adUnit` unless the wrapper already did (then one warning).
  static void LoadBannerPluginsForAdUnits(const std::string& appKey, const std::string& adUnit);
  static void LoadInterstitialPluginsForAdUnits(const std::string& appKey,
                                                const std::string& adUnit);
  static void LoadRewardedVideoPluginsForAdUnits(const std::string& appKey,
                                                 const std::string& adUnit);
  static void SetConsent(bool consent);
  // True once the banner unit has been started.
  static bool IsSdkInitialized() { return isInit; }
  static void AppPause(bool pauseStatus);

  // Units started through the wrapper, in order.
  static const std::vector<std::string>& LoadedAdUnits() { return loadedAdUnits; }
  // Back to a fresh process.
  static void ResetForTesting();

 private:
  // False (and the warning) when the unit was started before.
  static bool StartUnit(const char* what, const std::string& appKey, const std::string& adUnit);

  inline static std::vector<std::string> loadedAdUnits;
  inline static bool isInit = false;
};

}  // namespace Qivo::Ads
