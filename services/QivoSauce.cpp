/*
 * Forwards the game's service calls to analytics, ads and attribution, and keeps the vibration
 * preference. Most methods pass their arguments straight on, moving callbacks so that the
 * receiving service owns them. The logic found here is the parsing of the remote pacing text, the
 * vibration check before a haptic pulse, and the fixed answers for cross-promotion and the rating
 * prompt.
 */
#include "services/QivoSauce.h"

#include "platform/io/PlayerPrefs.h"
#include "services/QivoABTest.h"
#include "services/QivoAnalytics.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"

#include <vector>

namespace Qivo {

namespace {

constexpr std::string_view kCrossPromoTag = "CrossPromotion";
constexpr std::string_view kAppRaterTag = "QivoAppRater";

// Returns views into `text`, so the result must not outlive it. Empty fields are kept: "30;;3"
// gives "30", "" and "3", and empty text gives one empty field, so the result is never empty.
std::vector<std::string_view> SplitAtSemicolons(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(';', start);
    // The last field has no separator after it, so npos is passed as the length and substr takes
    // the rest. After a trailing ';' start equals the text's length, which substr accepts and
    // answers with an empty field.
    fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

void QivoSauce::OnGameStarted(int level) {
  QivoAnalytics::OnGameStarted(level);
}

// Two services need this one event, so call it once per finished level; a second call would also
// count a second game towards the pacing.
void QivoSauce::OnGameFinished(int level, bool levelComplete, float score) {
  QivoAnalytics::OnGameFinished(level, levelComplete, score);
  QivoAds::OnGamePlayed();
}

void QivoSauce::TrackCustomEvent(const std::string& eventName) {
  QivoAnalytics::TrackCustomEvent(eventName);
}

void QivoSauce::TrackTenjinCustomEvent(const std::string& eventName) {
  TenjinWrapper::TrackTenjinCustomEvent(eventName);
}

void QivoSauce::ShowBanner(std::function<void(float)> onBannerDisplayed) {
  QivoAds::ShowBanner(std::move(onBannerDisplayed));
}

void QivoSauce::HideBanner() {
  QivoAds::HideBanner();
}

void QivoSauce::ShowInterstitial(const std::string& placement, std::function<void()> onComplete,
                                 bool ignoreConditions) {
  QivoAds::ShowInterstitial(placement, std::move(onComplete), ignoreConditions);
}

bool QivoSauce::IsInterstitialAvailable() {
  return QivoAds::IsInterstitialAvailable();
}

bool QivoSauce::IsRewardedVideoAvailable() {
  return QivoAds::IsRewardedVideoAvailable();
}

bool QivoSauce::LastRewardedVideoFailed() {
  return QivoAds::LastRewardedVideoFailed();
}

void QivoSauce::ShowRewardedVideo(const std::string& placement,
                                  std::function<void(bool)> onComplete) {
  QivoAds::ShowRewardedVideo(placement, std::move(onComplete));
}

void QivoSauce::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds) {
  QivoAds::SetInterstitialAdsDisplayConditions(delayInSecondsBeforeFirstInterstitialAd,
                                               delayInSecondsBetweenInterstitialAds,
                                               maxGamesBetweenInterstitialAds);
}

void QivoSauce::SetInterstitialAdsDisplayConditions(std::string_view adConfig) {
  const std::vector<std::string_view> fields = SplitAtSemicolons(adConfig);
  // Guards the indexing below, which reads exactly three fields.
  if (fields.size() < 3) return;
  // All three numbers are parsed into locals before anything is applied, so a bad field cannot
  // leave the rules half changed. "30;45;3;9" applies 30, 45 and 3, while "30;45;x" returns with
  // the old rules in place.
  int values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (!QivoABTest::TryParseInt(fields[static_cast<size_t>(i)], values[i])) return;
  // Three int arguments select the other overload, so this does not call itself.
  SetInterstitialAdsDisplayConditions(values[0], values[1], values[2]);
}

bool QivoSauce::GetVibration() {
  // The default of 1 makes vibration on for a player who has never touched the switch.
  return engine::PlayerPrefs::GetInt(kVibrationKey, 1) == 1;
}

void QivoSauce::SetVibration(bool isOn) {
  engine::PlayerPrefs::SetInt(kVibrationKey, isOn ? 1 : 0);
}

void QivoSauce::PlayHaptic(engine::HapticTypes /*type*/) {
  // Every caller gets the same medium tap, whatever it asked for: one feel across the game.
  if (GetVibration()) engine::Haptics::Play(engine::HapticTypes::MediumImpact);
}

// The cross-promotion display and the rating prompt are later work. Until they exist the facade
// answers the way they answer when they have nothing to show, so callers need no special case.
void QivoSauce::ShowCrossPromo(std::function<void(const CrossPromoAsset&)> /*onSuccess*/,
                               std::function<void()> onFailure) {
  QivoLog::LogW(kCrossPromoTag, "Cross-promotion is not part of this build: nothing to show");
  // The callback may be empty, and calling an empty std::function would throw. It runs before this
  // method returns, so callers must be ready for an immediate answer.
  if (onFailure) onFailure();
}

void QivoSauce::HideCrossPromo() {
  QivoLog::LogW(kCrossPromoTag, "Cross-promotion is not part of this build: nothing to hide");
}

void QivoSauce::TryToShowAppRater() {
  QivoLog::LogW(kAppRaterTag, "The rating prompt is not part of this build: not shown");
}

}  // namespace Qivo
