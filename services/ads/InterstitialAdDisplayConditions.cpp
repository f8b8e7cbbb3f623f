/*
 * Answers whether an interstitial may be shown now and explains the answer in the log. The
 * constructors end in Init, which clamps the limits and resets the run's counters; the reports of
 * ended ads and played games then move those counters. GetCurrentConditionState works the state
 * out afresh from them and the clock, storing nothing, and both the decision and the status text
 * are built on it.
 */
#include "services/ads/InterstitialAdDisplayConditions.h"

#include "platform/core/Clock.h"
#include "platform/io/PlayerPrefs.h"
#include "services/QivoLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Qivo::Ads {

namespace {

// A whole number with halves away from zero, as the status text's "{0:0}" writes it (29.9 s
// shows as 30s); printf's "%.0f" would round halves to even.
std::string Whole(float value) {
  return fmt::format("{}", std::lround(value));
}

}  // namespace

InterstitialAdDisplayConditions::InterstitialAdDisplayConditions()
    : InterstitialAdDisplayConditions(DefaultDelayInSecondsBeforeFirstInterstitialAdAd,
                                      DefaultDelayInSecondsBetweenInterstitialAds,
                                      DefaultMaxGamesBetweenInterstitialAds) {}

InterstitialAdDisplayConditions::InterstitialAdDisplayConditions(int maxGamesBetweenInterstitialAds)
    : InterstitialAdDisplayConditions(DefaultDelayInSecondsBeforeFirstInterstitialAdAd,
                                      DefaultDelayInSecondsBetweenInterstitialAds,
                                      maxGamesBetweenInterstitialAds) {}

InterstitialAdDisplayConditions::InterstitialAdDisplayConditions(int before, int between,
                                                                 int games) {
  Init(before, between, games);
}

void InterstitialAdDisplayConditions::Init(int before, int between, int games) {
  // Clamped, not rejected: -30 becomes 0 and 5000 becomes 3600. A limit of 0 switches its wait
  // off, since no elapsed time or a count of 0 games already reaches it.
  delayInSecondsBeforeFirstInterstitialAd = std::clamp(before, 0, kMaxDelaySeconds);
  delayInSecondsBetweenInterstitialAds = std::clamp(between, 0, kMaxDelaySeconds);
  maxGamesPlayedBetweenInterstitialAds = std::clamp(games, 0, kMaxGames);
  if (delayInSecondsBeforeFirstInterstitialAd != before ||
      delayInSecondsBetweenInterstitialAds != between ||
      maxGamesPlayedBetweenInterstitialAds != games)
    QivoLog::LogW(kTag, fmt::format("Ads conditions {}/{}/{} are out of range (0-{} s, 0-{} s, "
                                    "0-{} games): using {}/{}/{}",
                                    before, between, games, kMaxDelaySeconds, kMaxDelaySeconds,
                                    kMaxGames, delayInSecondsBeforeFirstInterstitialAd,
                                    delayInSecondsBetweenInterstitialAds,
                                    maxGamesPlayedBetweenInterstitialAds));
  // Only the key's presence counts: InterstitialDisplayed stores 0 under it, so a test on the
  // value would say nothing was shown.
  firstInterstitialDisplayed = engine::PlayerPrefs::HasKey(PrefsFirstAppLaunch);
  gamesPlayedSinceLastInterstitial = 0;
  // The -1 goes into the subtractions as it is. On a device that has seen an interstitial before,
  // a 30 s limit is therefore met 29 s into the run: 29 - (-1) = 30.
  lastInterstitialTime = -1.0f;
  lastRewardedVideoTime = -1.0f;
  QivoLog::Log(kTag, fmt::format("Interstitial ads display conditions set to : {0} (first "
                                 "interstitial: {1})",
                                 ToString(), firstInterstitialDisplayed ? "True" : "False"));
}

float InterstitialAdDisplayConditions::Now() {
  // Unscaled time: pacing is about the player's time, which slow motion does not stretch.
  return engine::Time::unscaledTime();
}

// The order of the tests sets which rule wins. The rewarded-video hold comes first and overrides
// both time and games: after a video at 100 s, 104 s is held (4 < 5) and 105 s is not, whatever
// the other counters say.
InterstitialAdDisplayConditions::InterstitialAdConditionState
InterstitialAdDisplayConditions::GetCurrentConditionState() const {
  using State = InterstitialAdConditionState;
  const float now = Now();
  // With no rewarded video yet this run (-1) it still holds for the first 4 s of the run.
  if (now - lastRewardedVideoTime <
      static_cast<float>(DefaultDelayInSecondsBetweenRewardedVideoAndInterstitial))
    return State::RewardedVideoWasPlayedRecently;
  if (firstInterstitialDisplayed) {
    // Time is tested before games, so when both limits are reached the state is
    // InterstitialReadyToShow. With the last ad at 100 s, a limit of 30 s and 3 of 3 games, 112 s
    // gives EnoughGamesWerePlayed and 130 s gives InterstitialReadyToShow.
    if (now - lastInterstitialTime >= static_cast<float>(delayInSecondsBetweenInterstitialAds))
      return State::InterstitialReadyToShow;
    if (gamesPlayedSinceLastInterstitial >= maxGamesPlayedBetweenInterstitialAds)
      return State::EnoughGamesWerePlayed;
    return State::InterstitialTooEarlyAndNotEnoughGamesPlayed;
  }
  // Games do not count towards the first interstitial on a device; exactly at the limit it is
  // ready.
  if (now < static_cast<float>(delayInSecondsBeforeFirstInterstitialAd))
    return State::FirstInterstitialTooEarly;
  return State::FirstInterstitialReadyToShow;
}

bool InterstitialAdDisplayConditions::AreConditionsMet() const {
  using State = InterstitialAdConditionState;
  QivoLog::Log(kTag, GetCurrentStateToString());
  const State state = GetCurrentConditionState();
  return state == State::FirstInterstitialReadyToShow || state == State::EnoughGamesWerePlayed ||
         state == State::InterstitialReadyToShow;
}

// With no default case, a compiler that checks enum switches can warn when a state is added
// without a name. A value outside the enum asserts, or gives an empty string when NDEBUG is
// defined.
const char* InterstitialAdDisplayConditions::StateName(InterstitialAdConditionState state) {
  using State = InterstitialAdConditionState;
  switch (state) {
    case State::FirstInterstitialReadyToShow:
      return "FirstInterstitialReadyToShow";
    case State::FirstInterstitialTooEarly:
      return "FirstInterstitialTooEarly";
    case State::InterstitialTooEarlyAndNotEnoughGamesPlayed:
      return "InterstitialTooEarlyAndNotEnoughGamesPlayed";
    case State::EnoughGamesWerePlayed:
      return "EnoughGamesWerePlayed";
    case State::RewardedVideoWasPlayedRecently:
      return "RewardedVideoWasPlayedRecently";
    case State::InterstitialReadyToShow:
      return "InterstitialReadyToShow";
  }
  assert(false && "not an interstitial condition state");
  return "";
}

std::string InterstitialAdDisplayConditions::GetCurrentStateStatusString(
    InterstitialAdConditionState state) const {
  using State = InterstitialAdConditionState;
  const float now = Now();
  switch (state) {
    case State::FirstInterstitialReadyToShow:
    case State::FirstInterstitialTooEarly:
      return Whole(now) + "s/" +
             Whole(static_cast<float>(delayInSecondsBeforeFirstInterstitialAd)) + "s";
    case State::InterstitialTooEarlyAndNotEnoughGamesPlayed:
    case State::EnoughGamesWerePlayed:
      // With the last ad at 100 s, now 118.6 s and 1 of 3 games played, this reads 19s/30s - 1/3.
      // With no ad in this run the -1 adds a second: 10 s into the run shows 11s.
      return Whole(now - lastInterstitialTime) + "s/" +
             Whole(static_cast<float>(delayInSecondsBetweenInterstitialAds)) + "s - " +
             Whole(static_cast<float>(gamesPlayedSinceLastInterstitial)) + "/" +
             Whole(static_cast<float>(maxGamesPlayedBetweenInterstitialAds));
    case State::RewardedVideoWasPlayedRecently:
      return Whole(now - lastRewardedVideoTime) + "s/" +
             Whole(static_cast<float>(DefaultDelayInSecondsBetweenRewardedVideoAndInterstitial)) +
             "s";
    case State::InterstitialReadyToShow:
      return Whole(now - lastInterstitialTime) + "s/" +
             Whole(static_cast<float>(delayInSecondsBetweenInterstitialAds)) + "s";
  }
  assert(false && "not an interstitial condition state");
  return "";
}

std::string InterstitialAdDisplayConditions::GetCurrentStateToString() const {
  // Worked out once, so the name and the figures after it describe the same state.
  const InterstitialAdConditionState state = GetCurrentConditionState();
  return std::string(StateName(state)) + " - " + GetCurrentStateStatusString(state);
}

std::string InterstitialAdDisplayConditions::ToString() const {
  return fmt::format("Ads conditions set to: {0}/{1}/{2}", delayInSecondsBeforeFirstInterstitialAd,
                     delayInSecondsBetweenInterstitialAds, maxGamesPlayedBetweenInterstitialAds);
}

void InterstitialAdDisplayConditions::InterstitialDisplayed() {
  if (!firstInterstitialDisplayed) {
    firstInterstitialDisplayed = true;
    engine::PlayerPrefs::SetInt(PrefsFirstAppLaunch, 0);
  }
  // Both routes to the next ad restart together: with the default limits, after one at 200 s the
  // next is due at 230 s or after 3 more games.
  gamesPlayedSinceLastInterstitial = 0;
  lastInterstitialTime = Now();
}

void InterstitialAdDisplayConditions::RewardedVideoDisplayed(bool /*completed*/) {
  // A skipped or failed video holds interstitials back just as long as a watched one.
  if (!ShouldDelayInterstitialAfterShownRewardedVideo) return;
  QivoLog::Log(kTag, fmt::format("Rewarded Videos Delay Fullscreen is enabled. Delaying the next "
                                 "interstitial by {0}...",
                                 DefaultDelayInSecondsBetweenRewardedVideoAndInterstitial));
  // Only this stamp moves: time and games since the last interstitial keep counting through the
  // hold, so one may be due the moment it ends.
  lastRewardedVideoTime = Now();
}

void InterstitialAdDisplayConditions::GamePlayed() {
  ++gamesPlayedSinceLastInterstitial;
}

}  // namespace Qivo::Ads
