/*
 * Turns the game's analytics calls into log lines and EventLog records, and answers remote
 * configuration lookups. A world's service is found or created by Get, then Initialize checks the
 * settings, loads the configuration and stamps the start time. PollInput compares the clock with
 * that stamp on later frames and opens the loaded values to readers. Event methods share one path:
 * Accepts drops the event before Initialize, InfoLine writes the readable form, and
 * EventLog::Record stores the fields. Ad impressions reach the same path through a subscription
 * callback instead of a game call.
 */
#include "platform/sdk/AnalyticsService.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/MediationNetwork.h"
#include "platform/sdk/SdkOptions.h"

#include <fmt/format.h>

namespace engine {

namespace {

constexpr const char* kTag = "Analytics";
constexpr const char* kEv = "analytics";

// Reduces a key to whether it is present, so a log line can report on it without holding any of
// its text.
const char* KeyState(const std::string& key) {
  return key.empty() ? "missing" : "set";
}

}  // namespace

const char* ToText(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. With no default case
  // in the switch, a compiler can warn when a new enumerator lacks its text.
  return "unknown";
}

const char* ToText(AdAction action) {
  switch (action) {
    case AdAction::Show:
      return "show";
    case AdAction::Clicked:
      return "clicked";
  }
  return "unknown";
}

const char* ToText(AdType type) {
  switch (type) {
    case AdType::Interstitial:
      return "interstitial";
    case AdType::RewardedVideo:
      return "rewarded_video";
    case AdType::Banner:
      return "banner";
  }
  return "unknown";
}

const char* ToText(ErrorSeverity severity) {
  switch (severity) {
    case ErrorSeverity::Debug:
      return "debug";
    case ErrorSeverity::Info:
      return "info";
    case ErrorSeverity::Warning:
      return "warning";
    case ErrorSeverity::Error:
      return "error";
    case ErrorSeverity::Critical:
      return "critical";
  }
  return "unknown";
}

// Scans from the front, so with duplicate entries for a platform the first one wins and the later
// ones are never read.
int AnalyticsSettings::IndexOf(RuntimePlatform platform) const {
  for (size_t i = 0; i < platforms.size(); ++i)
    if (platforms[i].platform == platform) return static_cast<int>(i);
  return -1;
}

// Safe to repeat, since an existing entry is returned untouched. With two entries and a new
// platform the result is 2. Appending can reallocate the vector, so keep the index rather than a
// reference to an entry across this call.
int AnalyticsSettings::AddPlatform(RuntimePlatform platform) {
  const int found = IndexOf(platform);
  if (found >= 0) return found;
  platforms.push_back(AnalyticsPlatformSettings{.platform = platform});
  return static_cast<int>(platforms.size()) - 1;
}

AnalyticsService& AnalyticsService::Get() {
  World& world = World::Current();
  // The lookup is by the interface type, so a different implementation registered earlier is
  // returned here and the launch options are not consulted.
  if (AnalyticsService* service = world.GetSystem<AnalyticsService>()) return *service;
  return world.AddSystem<DesktopAnalyticsService>(DesktopAnalyticsOptions::FromLaunchOptions());
}

DesktopAnalyticsOptions DesktopAnalyticsOptions::FromLaunchOptions() {
  // Only the path and the delay come from the launch options; remoteValues stays empty, so without
  // a path the configuration starts with no values.
  const SdkOptions& launch = SdkLaunchOptions();
  return DesktopAnalyticsOptions{.remoteConfigPath = launch.remoteConfigPath,
                                 .remoteReadySeconds = launch.remoteReadySeconds};
}

DesktopAnalyticsService::DesktopAnalyticsService(DesktopAnalyticsOptions options)
    : options_(std::move(options)) {}

// The subscriptions go first; they know when the network has already gone with the world.
DesktopAnalyticsService::~DesktopAnalyticsService() = default;

void DesktopAnalyticsService::Initialize() {
  if (initialized_) {
    LogWarning(kTag, "the analytics service is already initialised; the second call is ignored");
    return;
  }
  // The running platform's entry; the desktop program stands in for the Android game.
  const RuntimePlatform running = Application::platform();
  int index = settings().IndexOf(running);
  // Both lookups can give -1. That costs a warning but does not stop the start: the configuration
  // is still loaded and events are accepted afterwards.
  if (index < 0) index = settings().IndexOf(RuntimePlatform::Android);
  if (index < 0) {
    LogWarning(kTag, fmt::format("no settings for {} or Android: game key and secret key missing",
                                 Application::PlatformName(running)));
  } else {
    const AnalyticsPlatformSettings& entry = settings().platforms[static_cast<size_t>(index)];
    const std::string line =
        fmt::format("started with the {} settings (build {}): game key {}, secret key {}",
                    Application::PlatformName(entry.platform), entry.build, KeyState(entry.gameKey),
                    KeyState(entry.secretKey));
    // A stand-in needs no keys, but a release without them would send nothing: say so loudly.
    if (entry.gameKey.empty() || entry.secretKey.empty())
      LogWarning(kTag, line);
    else
      LogInfo(kTag, line);
  }
  // A non-empty path takes precedence over the values in the options. The values are held from
  // here on, but lookups keep returning defaults until PollInput sets remoteReady_.
  remote_ = options_.remoteConfigPath.empty() ? RemoteConfig(options_.remoteValues)
                                              : RemoteConfig::FromFile(options_.remoteConfigPath);
  // Game time, the same clock PollInput reads, so the two can be subtracted to get the wait.
  startTime_ = World::Current().clock().time();
  initialized_ = true;
}

void DesktopAnalyticsService::PollInput() {
  // A negative delay leaves here on every frame, which is how "never ready" works. Once ready, the
  // flag is not cleared again, so the log line below appears once.
  if (!initialized_ || remoteReady_ || options_.remoteReadySeconds < 0.0) return;
  const double waited = World::Current().clock().time() - startTime_;
  // The tolerance lets a clock sum that lands a hair under the delay count as having reached it,
  // instead of slipping one more frame. With a delay of 0 the first poll after Initialize passes.
  if (waited + Clock::kEpsilon < options_.remoteReadySeconds) return;
  remoteReady_ = true;
  LogInfo(kTag, fmt::format("remote configuration ready ({} values)", remote_.size()));
}

std::string DesktopAnalyticsService::GetRemoteConfigsValueAsString(
    std::string_view key, std::string_view defaultValue) const {
  // The key is not looked up before readiness, so a caller that asks early gets its own default
  // even when the loaded configuration has a value.
  if (!remoteReady_) return std::string(defaultValue);
  return remote_.Get(key, defaultValue);
}

// Warns for each dropped event, not just the first; `what` only names the kind of event in that
// warning.
bool DesktopAnalyticsService::Accepts(std::string_view what) const {
  if (initialized_) return true;
  LogWarning(kTag, fmt::format("the {} event is dropped: the service is not initialised", what));
  return false;
}

// Gates the readable line alone; the EventLog record is written either way. The flag is read per
// event, so changing it after Initialize takes effect at once.
void DesktopAnalyticsService::InfoLine(const std::string& text) const {
  if (settings().infoLogBuild) LogInfo(kTag, text);
}

// The tests are on presence, not content: a score of 0 is still written, and an empty second part
// still yields a "p2" field. Start with "0.1.0", "00007" and score 12 logs "progression event:
// start 0.1.0:00007 score 12".
void DesktopAnalyticsService::NewProgressionEvent(ProgressionStatus status,
                                                  std::string_view progression01,
                                                  std::optional<std::string_view> progression02,
                                                  std::optional<int> score) {
  if (!Accepts("progression")) return;
  const std::string statusText = ToText(status);
  const std::string p1(progression01);
  InfoLine(fmt::format("progression event: {} {}{}{}", statusText, p1,
                       progression02 ? ":" + std::string(*progression02) : "",
                       score ? fmt::format(" score {}", *score) : ""));
  // Absent members are left out, so each shape is its own field list.
  if (progression02 && score) {
    EventLog::Record(kEv, {{"type", "progression"},
                           {"status", statusText},
                           {"p1", p1},
                           {"p2", std::string(*progression02)},
                           {"score", *score}});
  } else if (progression02) {
    EventLog::Record(kEv, {{"type", "progression"},
                           {"status", statusText},
                           {"p1", p1},
                           {"p2", std::string(*progression02)}});
  } else if (score) {
    EventLog::Record(
        kEv, {{"type", "progression"}, {"status", statusText}, {"p1", p1}, {"score", *score}});
  } else {
    EventLog::Record(kEv, {{"type", "progression"}, {"status", statusText}, {"p1", p1}});
  }
}

void DesktopAnalyticsService::NewDesignEvent(std::string_view eventName) {
  if (!Accepts("design")) return;
  InfoLine(fmt::format("design event: {}", eventName));
  EventLog::Record(kEv, {{"type", "design"}, {"name", std::string(eventName)}});
}

void DesktopAnalyticsService::NewAdEvent(AdAction action, AdType type, std::string_view network,
                                         std::string_view placement) {
  if (!Accepts("ad")) return;
  InfoLine(
      fmt::format("ad event: {} {} on {} at {}", ToText(action), ToText(type), network, placement));
  EventLog::Record(kEv, {{"type", "ad"},
                         {"action", ToText(action)},
                         {"ad", ToText(type)},
                         {"network", std::string(network)},
                         {"placement", std::string(placement)}});
}

// The severity is only data in the record. Even a Critical event goes through InfoLine, so it does
// not raise the level of the log line.
void DesktopAnalyticsService::NewErrorEvent(ErrorSeverity severity, std::string_view message) {
  if (!Accepts("error")) return;
  InfoLine(fmt::format("error event: {} {}", ToText(severity), message));
  EventLog::Record(
      kEv, {{"type", "error"}, {"severity", ToText(severity)}, {"msg", std::string(message)}});
}

void DesktopAnalyticsService::SubscribeMediationImpressions() {
  // The pointer doubles as the "already subscribed" flag; without this check a second call would
  // record each impression twice.
  if (impressions_) return;
  impressions_ = std::make_unique<MediationSubscriptions>();
  // The callback captures this, so the subscriptions must not outlive the service, which owns
  // them. Subscribing before Initialize is allowed, but impressions that arrive in between are
  // dropped by Accepts.
  impressions_->Add(
      MediationNetwork::Get(), &MediationNetwork::onImpressionDataReady,
      [this](const MediationImpressionData& impression) { RecordImpression(impression); });
}

void DesktopAnalyticsService::RecordImpression(const MediationImpressionData& impression) {
  if (!Accepts("impression")) return;
  // The ad format in the service's own words, as the ad events write it.
  AdKind kind;
  // Starts as the raw ad unit, which is what gets recorded when KindOfUnit does not recognise it.
  // `kind` has no value until that call succeeds, so it is read only inside the branch.
  std::string ad = impression.adUnit;
  if (MediationNetwork::KindOfUnit(impression.adUnit, kind)) {
    // The last arm takes whatever is neither banner nor interstitial, so a new AdKind would be
    // recorded as "rewarded_video" until it gets its own arm.
    ad = ToText(kind == AdKind::Banner         ? AdType::Banner
                : kind == AdKind::Interstitial ? AdType::Interstitial
                                               : AdType::RewardedVideo);
  }
  InfoLine(fmt::format("impression: {} from {} at {}, revenue {} ({})", ad, impression.adNetwork,
                       impression.placement, impression.revenue, impression.precision));
  EventLog::Record(kEv, {{"type", "impression"},
                         {"ad", ad},
                         {"ad_network", impression.adNetwork},
                         {"placement", impression.placement},
                         {"revenue", impression.revenue},
                         {"precision", impression.precision}});
}

}  // namespace engine
