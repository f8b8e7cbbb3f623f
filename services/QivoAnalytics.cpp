/*
 * Reduces game moments to calls on the two outside services: levels, custom events, ads and
 * promotions become analytics events, while consent and play milestones go through TenjinWrapper.
 * InitGameAnalytics creates the service object and fills in the keys before it starts the service.
 * OnGameStarted and OnGameFinished work as a pair around each level: the first raises the stored
 * game count and the running flag, the second reads that count, updates the best score, reports
 * the result and clears the flag before telling listeners.
 */
#include "services/QivoAnalytics.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/GameAnalyticsObject.h"
#include "platform/sdk/Secrets.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Qivo {

namespace {

constexpr std::string_view kNoNetwork = "none";

// The settings asset keeps its GameAnalytics key fields, but the shipped one leaves them empty:
// anything in a packaged asset can be read by whoever has the game, and a secret key there would
// let anyone send events in our name. An empty field therefore falls back to the secret kept
// outside the package (environment or the data folder's secrets.json).
std::string KeyOrSecret(const std::string& configured, engine::SecretId secret) {
  return configured.empty() ? engine::Secrets::Current().Get(secret) : configured;
}

// Both platforms get an entry whatever device is running, each stamped with the same application
// version as its build.
void SetPlatformKeys(engine::AnalyticsSettings& settings, engine::RuntimePlatform platform,
                     std::string gameKey, std::string secretKey) {
  const int index = settings.AddPlatform(platform);
  engine::AnalyticsPlatformSettings& entry = settings.platforms[static_cast<size_t>(index)];
  entry.gameKey = std::move(gameKey);
  entry.secretKey = std::move(secretKey);
  entry.build = engine::Application::version();
}

}  // namespace

std::string QivoAnalytics::LevelText(int levelNumber) {
  // "00000" pads the digits, not the sign: -7 is "-00007".
  const int64_t level = levelNumber;
  return level < 0 ? fmt::format("-{:05}", -level) : fmt::format("{:05}", level);
}

int QivoAnalytics::ScoreValue(float score) {
  // NaN must leave here: clamp would let it through, and converting it to int is undefined.
  if (std::isnan(score)) return 0;
  // Worked in double because float cannot hold 2147483647 exactly. 12.9 gives 12, -3.7 gives -3,
  // and 1e10 or infinity gives 2147483647.
  const double truncated = std::trunc(static_cast<double>(score));
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(truncated, kLowest, kHighest));
}

// Without `shouldInitTenjin` the consent is ignored here and nothing starts.
void QivoAnalytics::InitQivoAnalytics(bool consent, bool shouldInitTenjin) {
  if (shouldInitTenjin) TenjinWrapper::InitWithConsent(consent);
}

bool QivoAnalytics::InitGameAnalytics(const engine::Template& gameAnalyticsTemplate) {
  // Checked before anything is created or changed, so a refusal leaves the scene and the settings
  // as they were. The object made below carries the same component, so a second call while it
  // exists is refused too.
  if (engine::FindObjectOfType<engine::GameAnalyticsObject>() != nullptr) {
    // Reported, not thrown: the caller's start-up chain stops on the false.
    QivoLog::LogE(kTag,
                  "Looks like GameAnalytics has been added manually to the scene. please remove "
                  "your GameAnalytics object and let QivoBehaviour handle it.");
    return false;
  }

  const QivoGameConfig& config = QivoBehaviour::Config();
  engine::GameObject* instance = engine::Instantiate(
      gameAnalyticsTemplate.build ? gameAnalyticsTemplate : engine::GameAnalyticsTemplate());
  // The marker is what tells the next start-up that the service object exists.
  if (!instance->GetComponent<engine::GameAnalyticsObject>())
    instance->AddComponent<engine::GameAnalyticsObject>();

  // The keys and log switches are written before Initialize() below, so the service starts with
  // them in place.
  engine::AnalyticsSettings& settings = engine::GameAnalytics::SettingsGA();
  SetPlatformKeys(
      settings, engine::RuntimePlatform::IPhonePlayer,
      KeyOrSecret(config.GameAnalyticsIOSKey, engine::SecretId::GameAnalyticsIOSKey),
      KeyOrSecret(config.GameAnalyticsIOSSecret, engine::SecretId::GameAnalyticsIOSSecret));
  SetPlatformKeys(
      settings, engine::RuntimePlatform::Android,
      KeyOrSecret(config.GameAnalyticsAndroidKey, engine::SecretId::GameAnalyticsAndroidKey),
      KeyOrSecret(config.GameAnalyticsAndroidSecret, engine::SecretId::GameAnalyticsAndroidSecret));
  settings.infoLogBuild = false;
  settings.infoLogEditor = false;

  engine::GameAnalytics::Initialize();
  engine::GameAnalytics::SubscribeMediationImpressions();

  instance->SetActive(true);
  return true;
}

// Passes the choice to attribution only; QivoBehaviour::UpdateConsent tells the ads separately.
void QivoAnalytics::SetConsent(bool consent) {
  TenjinWrapper::SetConsent(consent);
}

void QivoAnalytics::TrackCustomEvent(const std::string& eventName) {
  QivoLog::Log(kTag, "Sending custom event to GameAnalytics : " + eventName);
  engine::GameAnalytics::NewDesignEvent(eventName);
}

void QivoAnalytics::OnGameStarted(int levelNumber) {
  SetHasGameStarted(true);
  // Counts starts, so a level that is abandoned still counts. The addition stops at the int
  // maximum instead of wrapping to a negative count.
  engine::PlayerPrefs::SetInt(
      kGameCountKey, engine::SaturatingAdd(engine::PlayerPrefs::GetInt(kGameCountKey, 0), 1));
  // The level is the second field here, after the version; OnGameFinished sends it as the first.
  engine::GameAnalytics::NewProgressionEvent(
      engine::ProgressionStatus::Start, engine::Application::version(), LevelText(levelNumber));
}

void QivoAnalytics::OnGameFinished(int levelNumber, bool levelComplete, float score) {
  const int gameCount = engine::PlayerPrefs::GetInt(kGameCountKey, 0);
  const float previous = engine::PlayerPrefs::GetFloat(kHighScoreKey, 0.0f);
  // Strictly greater, against 0 when nothing is stored: a tie, a first score of 0, a negative
  // score or NaN is no new best. A failed level can still set one.
  const bool isNewHighScore = score > previous;
  if (isNewHighScore) engine::PlayerPrefs::SetFloat(kHighScoreKey, score);

  // The same line for a failed level: only the event's status tells them apart.
  QivoLog::Log(kTag, "Sending progression event \"Complete\" to Game Analytics.");
  engine::GameAnalytics::NewProgressionEvent(
      levelComplete ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
      LevelText(levelNumber), std::nullopt, ScoreValue(score));

  // Needs an exact match with the count left by OnGameStarted. Finishing the 10th started level
  // sends "10_games_played"; if that level is abandoned, the next finish sees 11 and the milestone
  // is not sent.
  if (std::find(std::begin(GameCountsToTrackOnTenjin), std::end(GameCountsToTrackOnTenjin),
                gameCount) != std::end(GameCountsToTrackOnTenjin)) {
    QivoLog::Log(kTag, fmt::format("Sending {}_games_played event to Tenjin.", gameCount));
    TenjinWrapper::TrackTenjinCustomEvent(fmt::format("{}_games_played", gameCount));
  }

  // Cleared before the event is raised, so listeners already see HasGameStarted() as false.
  SetHasGameStarted(false);
  OnGamePlayed.Invoke(gameCount, isNewHighScore);
}

// The placement is read at the moment of the call, so the ads code must have set it beforehand.
// The same holds for the other interstitial and rewarded handlers.
void QivoAnalytics::OnFsShown() {
  engine::GameAnalytics::NewAdEvent(engine::AdAction::Show, engine::AdType::Interstitial,
                                    kNoNetwork, Ads::QivoAds::ShowingInterstitialPlacement);
}

void QivoAnalytics::OnRvShown() {
  engine::GameAnalytics::NewAdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo,
                                    kNoNetwork, Ads::QivoAds::ShowingRewardPlacement);
}

void QivoAnalytics::OnFSClicked() {
  engine::GameAnalytics::NewAdEvent(engine::AdAction::Clicked, engine::AdType::Interstitial,
                                    kNoNetwork, Ads::QivoAds::ShowingInterstitialPlacement);
}

void QivoAnalytics::OnRVClicked() {
  engine::GameAnalytics::NewAdEvent(engine::AdAction::Clicked, engine::AdType::RewardedVideo,
                                    kNoNetwork, Ads::QivoAds::ShowingRewardPlacement);
}

// Banners have no current placement to read, so the placement is the fixed text "none".
void QivoAnalytics::OnBNClicked() {
  engine::GameAnalytics::NewAdEvent(engine::AdAction::Clicked, engine::AdType::Banner, kNoNetwork,
                                    "none");
}

// The asset type is only declared, not defined, for this code, so its fields cannot be read here;
// every promotion sends the same event name.
void QivoAnalytics::OnCrossPromoShown(const CrossPromoAsset& /*asset*/) {
  engine::GameAnalytics::NewDesignEvent("Cross_Promo_Show");
}

void QivoAnalytics::OnCrossPromoClick(const CrossPromoAsset& /*asset*/) {
  engine::GameAnalytics::NewDesignEvent("Cross_Promo_Click");
}

// Sent at Debug severity, the message passed on unchanged.
void QivoAnalytics::OnCrossPromoError(std::string_view errMessage) {
  engine::GameAnalytics::NewErrorEvent(engine::ErrorSeverity::Debug, errMessage);
}

}  // namespace Qivo
