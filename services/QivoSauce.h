#pragma once
// QivoSauce: the one door from the game to the publisher's outside services. Every operation is
// static and forwards: level bookkeeping to analytics and the ads pacing, banners, interstitials
// and rewarded videos to the ads manager, custom events to analytics and attribution. Its only
// state of its own is the player's vibration switch, kept in the preference store.
//
// Completions the game relies on: ShowInterstitial calls onComplete exactly once (after the ad,
// after the 5 s show time-out, or at once when no ad is shown); ShowRewardedVideo calls its
// callback once, with true only when the reward was earned.

#include "platform/device/Haptics.h"

#include <functional>
#include <string>
#include <string_view>

namespace Qivo {

// A promotion of the cross-promotion square (defined by the cross-promotion display).
struct CrossPromoAsset;

class QivoSauce {
 public:
  QivoSauce() = delete;

  // Preference key of the vibration switch: 1 on (also when absent), anything else off.
  static constexpr std::string_view kVibrationKey = "QivoSauce_Vibration";

  // Level bookkeeping; `level` is zero-based.
  static void OnGameStarted(int level);
  // Reports the level's end to analytics, then counts one game for the interstitial pacing.
  static void OnGameFinished(int level, bool levelComplete, float score);
  static void TrackCustomEvent(const std::string& eventName);
  // Queued by attribution until it has started.
  static void TrackTenjinCustomEvent(const std::string& eventName);

  // Shows the banner now, or as soon as the banner placement exists; the callback (optional)
  // gets the banner's height once it has loaded.
  static void ShowBanner(std::function<void(float)> onBannerDisplayed = {});
  static void HideBanner();
  // Asks the pacing rules unless ignoreConditions; onComplete may be empty.
  static void ShowInterstitial(const std::string& placement, std::function<void()> onComplete = {},
                               bool ignoreConditions = false);
  static bool IsInterstitialAvailable();
  static bool IsRewardedVideoAvailable();
  // The callback gets false at once when no video is ready.
  static void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete);
  // Inside a rewarded completion that got false: true when the video could not play at all,
  // false when it played and ended without the reward.
  static bool LastRewardedVideoFailed();

  // Replaces the interstitial pacing rules.
  static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                  int delayInSecondsBetweenInterstitialAds,
                                                  int maxGamesBetweenInterstitialAds);
  // The remote form "first;between;games": when its first three ';'-separated fields are all
  // integers, the integer form with them (later fields ignored); otherwise nothing changes.
  static void SetInterstitialAdsDisplayConditions(std::string_view adConfig);

  static bool GetVibration();
  static void SetVibration(bool isOn);
  // One medium-impact pulse when vibration is on (the type does not change it); else nothing.
  static void PlayHaptic(engine::HapticTypes type = engine::HapticTypes::MediumImpact);

  // Cross-promotion and the rating prompt are not part of this build: ShowCrossPromo answers
  // onFailure at once, HideCrossPromo and TryToShowAppRater do nothing; each logs one line.
  static void ShowCrossPromo(std::function<void(const CrossPromoAsset&)> onSuccess,
                             std::function<void()> onFailure);
  static void HideCrossPromo();
  static void TryToShowAppRater();
};

}  // namespace Qivo
