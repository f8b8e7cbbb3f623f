/*
 * Runs a callback after a delay that grows from one start to the next, up to the table's last
 * entry. Start picks the delay and hands the wait to the shared component; when it ends,
 * WaitRoutine calls back into OnExpired, which runs the owner's Callback. The owner calls Start
 * again after a failure and Reset after a success.
 */
#include "services/ads/ExponentialBackoff.h"

#include "services/QivoLog.h"

#include <fmt/format.h>

#include <utility>

namespace Qivo::Ads {

std::unique_ptr<ExpBackoff> ExponentialBackoff::CreateExpBackoff(std::function<void()> callback,
                                                                 std::string name) {
  return std::make_unique<ExpBackoff>(std::move(callback), std::move(name));
}

engine::Routine ExponentialBackoff::WaitRoutine(float delay, std::function<void()> callback,
                                                std::string name) {
  QivoLog::Log(kTag, fmt::format("{0} will wait: {1} seconds before callback", name, delay));
  co_await engine::WaitForSecondsRealtime(delay);
  QivoLog::Log(kTag, name + " calling callback...");
  callback();
}

ExponentialBackoff::ExpBackoff::ExpBackoff(std::function<void()> callback, std::string name)
    : Callback(std::move(callback)), Name(std::move(name)) {}

ExponentialBackoff::ExpBackoff::~ExpBackoff() {
  Stop();
}

void ExponentialBackoff::ExpBackoff::Start() {
  if (_coroutine.IsRunning()) return;
  const float delay = Delays.at(static_cast<size_t>(_currentDelayIndex));
  // The index moves on before the wait and stops at the last entry: the first start waits 0.1 s
  // and leaves 1, the ninth waits 90 s and leaves 8, as does each later one.
  if (_currentDelayIndex < static_cast<int>(Delays.size()) - 1) ++_currentDelayIndex;
  if (delay > 0.0f) {
    ExponentialBackoff* runner = ExponentialBackoff::Instance();
    _runner = runner;
    std::weak_ptr<int> alive = _alive;
    auto expired = [alive, this] {
      if (alive.lock()) OnExpired();
    };
    _coroutine = runner->StartRoutine(runner->WaitRoutine(delay, std::move(expired), Name));
  } else if (Callback) {
    Callback();
  }
}

void ExponentialBackoff::ExpBackoff::OnExpired() {
  // Still inside the wait's own routine: dropping the handle first lets Callback call Start again
  // without the running check turning it away.
  Stop();
  if (Callback) Callback();
}

void ExponentialBackoff::ExpBackoff::Stop() {
  if (!_coroutine.IsRunning()) return;
  if (ExponentialBackoff* runner = _runner.get()) runner->StopRoutine(_coroutine);
  _coroutine = {};
}

void ExponentialBackoff::ExpBackoff::Reset() {
  _currentDelayIndex = 0;
  Stop();
}

}  // namespace Qivo::Ads
