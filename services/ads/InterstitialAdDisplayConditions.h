#pragma once
// InterstitialAdDisplayConditions: the interstitial pacing rules. Never within 5 s after a
// rewarded video; the first interstitial ever on this device only once the run is old enough;
// after that, an interstitial is due when enough time has passed since the last one or enough
// games were played since it, whichever comes first.
//
// "Now" is the engine's unscaled time (Time::unscaledTime: seconds since start-up, sampled at
// the start of the frame, not slowed by the game's time scale). Every comparison is made in
// float, the integer limits converted to float, as the game has always paced its ads.
// Persisted: only whether an interstitial ever completed on this device
// ("QivoSauce.Interstitial.FirstAppLaunch", present = yes). Log tag "AdDisplayConditions".

#include <string>
#include <string_view>

namespace Qivo::Ads {

class InterstitialAdDisplayConditions {
 public:
  enum class InterstitialAdConditionState : int {
    FirstInterstitialReadyToShow = 0,
    FirstInterstitialTooEarly = 1,
    InterstitialTooEarlyAndNotEnoughGamesPlayed = 2,
    EnoughGamesWerePlayed = 3,
    RewardedVideoWasPlayedRecently = 4,
    InterstitialReadyToShow = 5,
  };

  static constexpr std::string_view kTag = "AdDisplayConditions";

  // 30 s before the first interstitial, 30 s between interstitials, 3 games.
  InterstitialAdDisplayConditions();
  // 30 s, 30 s and this many games.
  explicit InterstitialAdDisplayConditions(int maxGamesBetweenInterstitialAds);
  // Seconds before the first interstitial, seconds between interstitials, games between them.
  // Each is held to its sane range (kMaxDelaySeconds, kMaxGames; none below 0) with one warning:
  // a remote "-30" or "2147483647" would otherwise show an ad after every level or never again.
  InterstitialAdDisplayConditions(int before, int between, int games);

  static constexpr int kMaxDelaySeconds = 3600;
  static constexpr int kMaxGames = 1000;

  // Logs the current state, then whether it allows an interstitial now.
  bool AreConditionsMet() const;
  // An interstitial ended (or was forced to end): the device has now seen one, the games count
  // starts over and the time between interstitials counts from now.
  void InterstitialDisplayed();
  // A rewarded video ended, however it ended: interstitials wait 5 s from now.
  void RewardedVideoDisplayed(bool completed);
  void GamePlayed();

  // "Ads conditions set to: before/between/games".
  std::string ToString() const;
  // The state's name, " - " and its status, e.g. "EnoughGamesWerePlayed - 12s/30s - 3/3".
  std::string GetCurrentStateToString() const;
  static const char* StateName(InterstitialAdConditionState state);

  // The limits, then the running state. The ads manager counts finished games here directly.
  int delayInSecondsBeforeFirstInterstitialAd = 0;
  int delayInSecondsBetweenInterstitialAds = 0;
  int maxGamesPlayedBetweenInterstitialAds = 0;
  bool firstInterstitialDisplayed = false;  // ever, on this device
  int gamesPlayedSinceLastInterstitial = 0;
  float lastInterstitialTime = -1.0f;   // -1: none in this run
  float lastRewardedVideoTime = -1.0f;  // -1: none in this run

  InterstitialAdConditionState CurrentState() const { return GetCurrentConditionState(); }

 private:
  static constexpr std::string_view PrefsFirstAppLaunch = "QivoSauce.Interstitial.FirstAppLaunch";
  static constexpr int DefaultDelayInSecondsBetweenRewardedVideoAndInterstitial = 5;
  static constexpr bool ShouldDelayInterstitialAfterShownRewardedVideo = true;
  static constexpr int DefaultDelayInSecondsBeforeFirstInterstitialAdAd = 30;
  static constexpr int DefaultDelayInSecondsBetweenInterstitialAds = 30;
  static constexpr int DefaultMaxGamesBetweenInterstitialAds = 3;

  void Init(int before, int between, int games);
  InterstitialAdConditionState GetCurrentConditionState() const;
  std::string GetCurrentStateStatusString(InterstitialAdConditionState state) const;
  static float Now();
};

}  // namespace Qivo::Ads
