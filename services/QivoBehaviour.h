#pragma once
// QivoBehaviour: the one persistent component of the publisher services. It owns the service
// settings (`Config`), runs the start-up chain before its first frame (loading cover, rating
// prompt, cross-promotion, consent, attribution, ads, analytics, social SDK, remote values) and
// then raises `OnGameReadyToPlay`, which lets the game leave its initial state. Every service
// wait runs on it (`InvokeRoutine`, `InvokeAfter`, `InvokeCondition`), so scene changes never
// cut one short: the object moves to the persistent scene when it wakes.
//
// Start-up order, all in the frame of Start until the remote-values wait:
//   loading cover on -> rating prompt (switch) -> cross-promotion (switch) -> app tracking ->
//   consent (always granted here) -> attribution (RELEASE only) -> ads -> analytics -> social
//   SDK -> wait 2 s to 5.2 s for the remote values -> loading cover off -> OnGameReadyToPlay.
// Without its settings file the chain stops at once and the game stays behind the cover.

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"
#include "services/QivoGameConfig.h"

#include <functional>
#include <optional>

namespace Qivo {

class QivoBehaviour : public engine::Singleton<QivoBehaviour> {
 public:
  // Raised once, when the start-up chain ends. The game flow controller subscribes at creation.
  inline static engine::Event<> OnGameReadyToPlay;

  // The analytics service's scene object, handed to analytics start-up (set in the scene).
  engine::Template gameAnalyticsTemplate;

  // The service settings of the live instance: the ones set with SetConfig, else the packaged
  // "QivoSettings" loaded on first use (with the run's --dev-mode applied) and kept. When that
  // file cannot be read the defaults are returned and start-up does not run.
  static const QivoGameConfig& Config();
  // Settings placed by the scene (or a test) before anything reads them.
  void SetConfig(QivoGameConfig config);
  // False when the packaged settings were needed and could not be read.
  bool HasUsableConfig() const { return !configMissing_; }

  // Logs the change and passes it to analytics consent and to the ads manager.
  void UpdateConsent(bool isConsented);

  // Runs `routine` on the service object (created on demand).
  static engine::RoutineHandle InvokeRoutine(engine::Routine routine);
  // Calls `methodToCall` once after `duration` seconds of game time.
  static engine::RoutineHandle InvokeAfter(std::function<void()> methodToCall, float duration);
  // Checks `waitUntilMeetCondition` at once and then every 0.2 s of game time, counting the
  // steps in a float t (t += 0.2f per wait); calls `methodToCall` once, at the first check where
  // (condition or t >= maxWaitTime) and t >= minWaitTime. With 2 and 5 that is after 10 waits
  // (2.0 s) at the earliest and 26 waits (5.2 s) at the latest.
  static engine::RoutineHandle InvokeCondition(std::function<bool()> waitUntilMeetCondition,
                                               std::function<void()> methodToCall,
                                               float minWaitTime, float maxWaitTime);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pauseStatus) override;

 private:
  void InitAppRater();
  void InitCrossPromo();
  // The app-tracking question; on this platform it has nothing to ask and goes straight on.
  void RequestAppTracking(std::function<void()> onComplete);
  // Consent without a dialog: this build always answers true.
  void InitializeGdpr(std::function<void(bool)> onConsent);
  void OnConsentReady(bool isConsented);
  void InitializeFacebook();
  void StartRemoteValues(std::function<void()> onComplete);
  void StartGame();

  std::optional<QivoGameConfig> config;
  bool configMissing_ = false;
  // Set on a second QivoBehaviour (a reloaded scene's): it removes itself and starts nothing.
  bool duplicate_ = false;
};

}  // namespace Qivo
