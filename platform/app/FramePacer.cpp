#include "platform/app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer()
    : time_{.now = [] { return SteadyClock::now(); },
            .sleepUntil = [](TimePoint t) { std::this_thread::sleep_until(t); }} {}

double FramePacer::BeginFrame(int targetFps) {
  const TimePoint now = time_.now();
  const double delta = started_ ? std::chrono::duration<double>(now - frameStart_).count()
                                : 1.0 / std::max(targetFps, 1);
  started_ = true;
  frameStart_ = now;
  return delta;
}

void FramePacer::WaitForNextFrame(int targetFps) {
  if (targetFps <= 0) {
    scheduled_ = false;
    return;
  }
  const auto period = std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double>(1.0 / targetFps));
  // A new rate (or the first frame) schedules from the start of this frame.
  if (!scheduled_ || period != period_) deadline_ = frameStart_;
  period_ = period;
  scheduled_ = true;
  deadline_ += period;
  const TimePoint now = time_.now();
  // More than a whole frame behind: start over from now rather than burst to catch up.
  if (now - deadline_ > period) {
    deadline_ = now;
    return;
  }
  if (deadline_ > now) time_.sleepUntil(deadline_);
}

}  // namespace engine
