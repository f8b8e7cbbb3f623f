#pragma once
// AnalyticsService: the outside analytics service (GameAnalytics) as the game sees it: per-platform
// settings, initialisation, progression / design / ad / error events and the remote
// configuration. `GameAnalytics` is the static face game code calls, after the SDK's own;
// it forwards to the current world's service, which is the desktop stand-in below unless a test
// registered its own (world.AddSystem<MyDouble>() before the first call).
//
// DesktopAnalyticsService, the stand-in a player runs:
// - each accepted event is traced and appended to analytics.jsonl (EventLog):
//     {"ev":"analytics","type":"progression","status":"start","p1":"0.1.0","p2":"00007"}
//     {"ev":"analytics","type":"design","name":"Cross_Promo_Show"}
//     {"ev":"analytics","type":"ad","action":"show","ad":"interstitial","network":"none",
//      "placement":"NextLevel"}
//     {"ev":"analytics","type":"error","severity":"debug","msg":"..."}
//   (absent members are left out). Events sent before Initialize are dropped with a warning, as
//   the real SDK drops them.
// - the remote configuration is read at Initialize from --remote-config and becomes ready at the
//   first frame that starts --remote-ready seconds of game time after Initialize (default 0.5;
//   negative: never), never inside the Initialize call. Until then every value is the default.
// - with the build's information logging on, each event also writes an info line.
// - SubscribeMediationImpressions listens to the world's mediation network (MediationNetwork.h):
//   from then on every impression it reports becomes an event of its own, as the real SDK
//   forwards ad revenue without the game's help:
//     {"ev":"analytics","type":"impression","ad":"interstitial","ad_network":"TestNetwork",
//      "placement":"DefaultInterstitial","revenue":0.01,"precision":"ESTIMATED"}
// Main thread only.

#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/sdk/RemoteConfig.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MediationSubscriptions;
struct MediationImpressionData;

// The service's event vocabulary.
enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, Clicked };
enum class AdType { Interstitial, RewardedVideo, Banner };
enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };
// Lower-case names as they appear in the event log: "start", "clicked", "rewarded_video", "debug".
const char* ToText(ProgressionStatus status);
const char* ToText(AdAction action);
const char* ToText(AdType type);
const char* ToText(ErrorSeverity severity);

// One platform's entry of the service settings. Keys are secrets: never log them.
struct AnalyticsPlatformSettings {
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string gameKey{};
  std::string secretKey{};
  std::string build{};
};

struct AnalyticsSettings {
  std::vector<AnalyticsPlatformSettings> platforms{};
  // Information lines for each event, in a built program and in the editor (the desktop program
  // is a build, so only the first applies here).
  bool infoLogBuild = true;
  bool infoLogEditor = true;

  // The platform's position in `platforms`, or -1.
  int IndexOf(RuntimePlatform platform) const;
  // The platform's position, adding an empty entry at the end when it is missing.
  int AddPlatform(RuntimePlatform platform);
};

class AnalyticsService : public FrameSystem {
 public:
  // The current world's service, adding the desktop stand-in (set from the launch options) on
  // first use.
  static AnalyticsService& Get();

  // Filled in before Initialize; read by it.
  AnalyticsSettings& settings() { return settings_; }
  const AnalyticsSettings& settings() const { return settings_; }

  // Starts the service with the entry of the running platform. A second call is ignored.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Records the mediation network's ad impressions as analytics events from now on (the
  // current world's network, made on first use like MediationNetwork::Get). A second call adds
  // nothing.
  virtual void SubscribeMediationImpressions() = 0;

  virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                   std::optional<std::string_view> progression02 = std::nullopt,
                                   std::optional<int> score = std::nullopt) = 0;
  virtual void NewDesignEvent(std::string_view eventName) = 0;
  virtual void NewAdEvent(AdAction action, AdType type, std::string_view network,
                          std::string_view placement) = 0;
  virtual void NewErrorEvent(ErrorSeverity severity, std::string_view message) = 0;

  // Whether the remote configuration has arrived.
  virtual bool IsRemoteConfigsReady() const = 0;
  // The remote value of `key`, or `defaultValue` while not ready or when the key has no value.
  virtual std::string GetRemoteConfigsValueAsString(std::string_view key,
                                                    std::string_view defaultValue) const = 0;

 private:
  AnalyticsSettings settings_;
};

// The static face of the current world's analytics service (see AnalyticsService).
struct GameAnalytics {
  static AnalyticsSettings& SettingsGA() { return AnalyticsService::Get().settings(); }
  static void Initialize() { AnalyticsService::Get().Initialize(); }
  static void SubscribeMediationImpressions() {
    AnalyticsService::Get().SubscribeMediationImpressions();
  }
  static void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::optional<std::string_view> progression02 = std::nullopt,
                                  std::optional<int> score = std::nullopt) {
    AnalyticsService::Get().NewProgressionEvent(status, progression01, progression02, score);
  }
  static void NewDesignEvent(std::string_view eventName) {
    AnalyticsService::Get().NewDesignEvent(eventName);
  }
  static void NewAdEvent(AdAction action, AdType type, std::string_view network,
                         std::string_view placement) {
    AnalyticsService::Get().NewAdEvent(action, type, network, placement);
  }
  static void NewErrorEvent(ErrorSeverity severity, std::string_view message) {
    AnalyticsService::Get().NewErrorEvent(severity, message);
  }
  static bool IsRemoteConfigsReady() { return AnalyticsService::Get().IsRemoteConfigsReady(); }
  static std::string GetRemoteConfigsValueAsString(std::string_view key,
                                                   std::string_view defaultValue) {
    return AnalyticsService::Get().GetRemoteConfigsValueAsString(key, defaultValue);
  }
};

struct DesktopAnalyticsOptions {
  // Read at Initialize when not empty; replaces `remoteValues`.
  std::filesystem::path remoteConfigPath{};
  RemoteConfig::Values remoteValues{};
  // Game seconds from Initialize until the remote configuration is ready; negative: never.
  double remoteReadySeconds = 0.5;

  // --remote-config and --remote-ready of the running program.
  static DesktopAnalyticsOptions FromLaunchOptions();
};

class DesktopAnalyticsService final : public AnalyticsService {
 public:
  explicit DesktopAnalyticsService(DesktopAnalyticsOptions options = {});
  ~DesktopAnalyticsService() override;

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void SubscribeMediationImpressions() override;
  // The same defaults as the interface's, so a call on the stand-in reads alike.
  void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                           std::optional<std::string_view> progression02 = std::nullopt,
                           std::optional<int> score = std::nullopt) override;
  void NewDesignEvent(std::string_view eventName) override;
  void NewAdEvent(AdAction action, AdType type, std::string_view network,
                  std::string_view placement) override;
  void NewErrorEvent(ErrorSeverity severity, std::string_view message) override;
  bool IsRemoteConfigsReady() const override { return remoteReady_; }
  std::string GetRemoteConfigsValueAsString(std::string_view key,
                                            std::string_view defaultValue) const override;

  // Readiness turns on here, at the start of a frame.
  void PollInput() override;

 private:
  // False (and one warning) when the event must be dropped.
  bool Accepts(std::string_view what) const;
  void InfoLine(const std::string& text) const;
  void RecordImpression(const MediationImpressionData& impression);

  DesktopAnalyticsOptions options_;
  RemoteConfig remote_;
  double startTime_ = 0.0;
  bool initialized_ = false;
  bool remoteReady_ = false;
  // Empty until SubscribeMediationImpressions.
  std::unique_ptr<MediationSubscriptions> impressions_;
};

}  // namespace engine
