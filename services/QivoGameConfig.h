#pragma once
// QivoGameConfig: the publisher-service settings shipped with the game as the packaged resource
// "QivoSettings" (assets/QivoSettings.json): feature switches, service keys, rating-prompt delays
// and a few product identifiers. Secret keys are never part of the packaged file; the analytics
// service reads them from the environment or the data folder. The game's economy constants live
// here too, as static members, because the meta-game and the screens price things from them.
//
// The JSON reader lives in the .cpp so this header stays light. It is forgiving field by field
// (a malformed value keeps its default, with a warning naming the field) but not about the file
// itself: a missing or unreadable file is one error line and no settings at all.

#include "services/PlatformSpecific.h"
#include "services/ads/AdUnits.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Qivo {

enum class DevelopmentMode : int {
  DEVELOPMENT = 0,
  RELEASE = 1,
};

// The older mediation network's block of the settings; read by nothing in this build.
struct MopubSettings {
  Ads::AdUnits iOSAdUnits;
  Ads::AdUnits AndroidAdUnits;
  std::string AppLovinSDKKey;
  PlatformSpecificString TapjoySdkKey;
};

class QivoGameConfig {
 public:
  // The resource the settings are packaged as, and its file name under the assets folder.
  static constexpr std::string_view kResourceName = "QivoSettings";
  static constexpr std::string_view kFileName = "QivoSettings.json";

  // Game economy constants.
  static constexpr int ShopUnlockItemPrice = 1000;
  static constexpr int RewardedVideoMultiply = 3;
  static constexpr int RewardsPerLevel = 100;
  // The publisher's social pages (shown nowhere in this build).
  static constexpr std::string_view FacebookPageUrl = "https://www.facebook.com/qivogames";
  static constexpr std::string_view InstagramPageUrl = "https://www.instagram.com/qivogames";

  DevelopmentMode DevMode = DevelopmentMode::DEVELOPMENT;
  MopubSettings Mopub;
  std::string IronSourceIOSAppKey;
  std::string IronSourceAndroidAppKey;
  std::string GameAnalyticsIOSKey;
  std::string GameAnalyticsIOSSecret;
  std::string GameAnalyticsAndroidKey;
  std::string GameAnalyticsAndroidSecret;
  bool EnableCrossPromo = false;
  bool EnableAppRater = false;
  std::string ItuneAppId;
  int AppRaterDelayAfterLaunchInSeconds = 60;
  int AppRaterPostponeCooldownInSeconds = 86400;
  int AppRaterMinimumNumberOfGamesPlayed = 5;
  bool EnableOneTimeOffer = false;
  bool EnableChestTreasure = false;
  bool EnableShopOffer = false;

  // Product identity, carried by the settings but read by no code.
  std::string GameName;
  std::string BundleId;
  std::string Version;
  std::string AdmobIOSAppId;
  std::string AdmobAndroidAppId;
  std::string FacebookAppId;
  std::string UrlScheme;
  int Build = 0;
  bool EnableShop = false;

  // Settings read from JSON text (an object). Each field that is present but malformed keeps its
  // default and gets one warning naming it; absent fields keep their defaults silently. Text
  // that is not a JSON object gives nullopt and one error line naming `source` (say, "the
  // settings file /path/QivoSettings.json").
  static std::optional<QivoGameConfig> FromJson(std::string_view text, std::string_view source);

  // The packaged "QivoSettings" resource; nullopt and one error line naming the file when it is
  // missing, unreadable or not a JSON object.
  static std::optional<QivoGameConfig> LoadPackaged();

  // Where the packaged settings file is (or would be) under the assets folder, for messages.
  static std::filesystem::path PackagedPath();

  // Applies a run's `--dev-mode` value: "development" or "release" replace DevMode, "" keeps it.
  void ApplyDevModeOverride(std::string_view devMode);
};

const char* ToString(DevelopmentMode mode);

}  // namespace Qivo
