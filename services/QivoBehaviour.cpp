#include "services/QivoBehaviour.h"

#include "platform/app/CommandLine.h"
#include "platform/core/Application.h"
#include "platform/core/Trace.h"
#include "platform/sdk/SocialService.h"
#include "platform/tween/Tweens.h"
#include "services/QivoABTest.h"
#include "services/QivoAnalytics.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"
#include "ui/LoadingPanel.h"

namespace Qivo {

namespace {

constexpr std::string_view kTag = "QivoBehaviour";
constexpr int kTargetFrameRate = 60;
constexpr int kTweenCapacity = 500;
constexpr int kSequenceCapacity = 50;
// The remote values get at least this long (so the cover never just flashes) and at most this
// long (so a dead network never keeps the player out).
constexpr float kRemoteValuesMinWait = 2.0f;
constexpr float kRemoteValuesMaxWait = 5.0f;
// Step of the conditional wait, both as counted and as waited.
constexpr float kConditionStep = 0.2f;

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

engine::Routine AfterRoutine(std::function<void()> methodToCall, float duration) {
  co_await engine::WaitForSeconds(duration);
  if (methodToCall) methodToCall();
}

engine::Routine ConditionRoutine(std::function<bool()> waitUntilMeetCondition,
                                 std::function<void()> methodToCall, float minWaitTime,
                                 float maxWaitTime) {
  // Counted, not measured: single-precision steps are what decide the 10th and 26th waits.
  float t = 0.0f;
  for (;;) {
    const bool met = waitUntilMeetCondition ? waitUntilMeetCondition() : true;
    if ((met || t >= maxWaitTime) && t >= minWaitTime) {
      if (methodToCall) methodToCall();
      co_return;
    }
    t += kConditionStep;
    co_await engine::WaitForSeconds(kConditionStep);
  }
}

}  // namespace

const QivoGameConfig& QivoBehaviour::Config() {
  QivoBehaviour* self = Instance();
  if (!self->config) {
    std::optional<QivoGameConfig> loaded = QivoGameConfig::LoadPackaged();
    self->configMissing_ = !loaded;
    self->config = loaded ? std::move(*loaded) : QivoGameConfig{};
    // The run's --dev-mode wins over the shipped settings, so one build serves both modes.
    self->config->ApplyDevModeOverride(engine::LaunchOptions().devMode);
  }
  return *self->config;
}

void QivoBehaviour::SetConfig(QivoGameConfig value) {
  config = std::move(value);
  configMissing_ = false;
}

void QivoBehaviour::UpdateConsent(bool isConsented) {
  QivoLog::Log(kTag, std::string("Consent has been updated: ") + BoolText(isConsented));
  QivoAnalytics::SetConsent(isConsented);
  QivoAds::SetConsent(isConsented);
}

engine::RoutineHandle QivoBehaviour::InvokeRoutine(engine::Routine routine) {
  return Instance()->StartRoutine(std::move(routine));
}

engine::RoutineHandle QivoBehaviour::InvokeAfter(std::function<void()> methodToCall,
                                                 float duration) {
  return InvokeRoutine(AfterRoutine(std::move(methodToCall), duration));
}

engine::RoutineHandle QivoBehaviour::InvokeCondition(std::function<bool()> waitUntilMeetCondition,
                                                     std::function<void()> methodToCall,
                                                     float minWaitTime, float maxWaitTime) {
  return InvokeRoutine(ConditionRoutine(std::move(waitUntilMeetCondition), std::move(methodToCall),
                                        minWaitTime, maxWaitTime));
}

void QivoBehaviour::Awake() {
  if (Instance() != this) {
    // The services already run on an earlier instance; a second chain would start them twice.
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  if (!gameObject().parent()) gameObject().world().DontDestroyOnLoad(gameObject());

  QivoLog::SetLogLevel(QivoLogLevel::DEBUG);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
}

void QivoBehaviour::Start() {
  if (duplicate_) return;
  LoadingPanel::Instance()->ShowImmediately(1.0f);
  // Every later step reads the settings; without them nothing may start (already logged) and
  // the game stays behind the cover.
  const QivoGameConfig& settings = Config();
  if (configMissing_) return;

  if (settings.EnableAppRater) InitAppRater();
  if (settings.EnableCrossPromo) InitCrossPromo();
  RequestAppTracking([this] { InitializeGdpr([this](bool consent) { OnConsentReady(consent); }); });
}

void QivoBehaviour::InitAppRater() {
  QivoLog::Log(kTag, "Initializing App Rater...");
  // The rating prompt (store identifiers, launch delay, postpone cooldown, games played, the
  // custom dialog) is a later piece of work; say so instead of pretending it started.
  QivoLog::LogW(kTag, "The rating prompt is not part of this build; start-up goes on without it");
}

void QivoBehaviour::InitCrossPromo() {
  QivoLog::Log(kTag, "Initializing Cross Promotion...");
  // Same for the cross-promotion client: not built yet, so the chain carries on without it.
  QivoLog::LogW(kTag, "Cross-promotion is not part of this build; start-up goes on without it");
}

void QivoBehaviour::RequestAppTracking(std::function<void()> onComplete) {
  onComplete();
}

void QivoBehaviour::InitializeGdpr(std::function<void(bool)> onConsent) {
  QivoLog::Log(kTag, "Initializing GDPR");
  const bool consent = true;
  QivoLog::Log(kTag, std::string("Set consent: ") + BoolText(consent));
  onConsent(consent);
}

void QivoBehaviour::OnConsentReady(bool isConsented) {
  QivoLog::Log(kTag, "Initializing QivoAnalytics");
  QivoAnalytics::InitQivoAnalytics(isConsented, Config().DevMode == DevelopmentMode::RELEASE);
  QivoAds::Init(isConsented);
  if (!isConsented) {
    StartGame();
    return;
  }
  QivoLog::Log(kTag, "Initializing GameAnalytics");
  if (!QivoAnalytics::InitGameAnalytics(gameAnalyticsTemplate)) return;
  InitializeFacebook();
  StartRemoteValues([this] { StartGame(); });
}

void QivoBehaviour::InitializeFacebook() {
  QivoLog::Log(kTag, "Initializing Facebook");
  engine::Social::Init([] { QivoLog::Log(kTag, "Facebook Initialized"); });
}

void QivoBehaviour::StartRemoteValues(std::function<void()> onComplete) {
  InvokeCondition([] { return QivoABTest::IsInitialized; }, std::move(onComplete),
                  kRemoteValuesMinWait, kRemoteValuesMaxWait);
  QivoABTest::InitABTest();
}

void QivoBehaviour::StartGame() {
  LoadingPanel::Instance()->HideImmediately();
  engine::trace::Emit("ready");
  OnGameReadyToPlay.Invoke();
}

void QivoBehaviour::OnApplicationPause(bool pauseStatus) {
  QivoAds::AppPause(pauseStatus);
  if (!pauseStatus) TenjinWrapper::Connect();
}

}  // namespace Qivo
