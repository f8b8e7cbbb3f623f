#pragma once
// ExponentialBackoff: the retry timer of the interstitial and rewarded-video placements. The
// component only runs the waits: it is found or created on demand (Singleton) and survives scene
// loads, so a wait is never cut short by a level change. Each placement owns an ExpBackoff that
// walks the delay table on every start (0.1, 1, 2, 4, 8, 15, 30, 60, then 90 s for ever) and
// goes back to 0.1 s on Reset, i.e. after one successful load. Waits are in real time, so a
// paused game (time scale 0) still retries. Log tag "ExponentialBackoff".

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/routine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qivo::Ads {

class ExponentialBackoff : public engine::Singleton<ExponentialBackoff> {
 public:
  static constexpr const char* kTag = "ExponentialBackoff";

  class ExpBackoff {
   public:
    ExpBackoff(std::function<void()> callback, std::string name);
    // Stops a running wait, so the callback never runs for a timer that is gone.
    ~ExpBackoff();
    ExpBackoff(const ExpBackoff&) = delete;
    ExpBackoff& operator=(const ExpBackoff&) = delete;

    // Waits the next delay of the table, then calls Callback (at once for a delay of 0). Does
    // nothing while a wait is running, so failures never stack waits.
    void Start();
    // Back to the first delay; stops a running wait.
    void Reset();
    void Stop();

    bool IsWaiting() const { return _coroutine.IsRunning(); }
    int currentDelayIndex() const { return _currentDelayIndex; }

    std::vector<float> Delays{0.1f, 1.0f, 2.0f, 4.0f, 8.0f, 15.0f, 30.0f, 60.0f, 90.0f};
    std::function<void()> Callback;
    std::string Name;

   private:
    void OnExpired();

    engine::RoutineHandle _coroutine;
    engine::Ref<ExponentialBackoff> _runner;  // the component the wait runs on
    int _currentDelayIndex = 0;
    // Watched by the wait's expiry action: the timer may go while its wait is pending.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
  };

  static std::unique_ptr<ExpBackoff> CreateExpBackoff(std::function<void()> callback,
                                                      std::string name);

 private:
  engine::Routine WaitRoutine(float delay, std::function<void()> callback, std::string name);
};

// The retry timer as the placements name it.
using ExpBackoff = ExponentialBackoff::ExpBackoff;

}  // namespace Qivo::Ads
