#pragma once
// FramePacer: real frame times for windowed runs, and a cap at the target frame rate for
// drivers (and virtual displays) whose vertical sync does not block. Each deadline is the
// previous one plus a period, not the wake-up plus a period, so the time a sleep overshoots is
// taken back from the next frame and the rate holds; a frame late by more than a whole period
// starts the schedule again from now instead of running the missed frames back to back.

#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using SteadyClock = std::chrono::steady_clock;
  using TimePoint = SteadyClock::time_point;

  // What the pacer reads and how it waits; the steady clock and a real sleep by default.
  struct TimeSource {
    std::function<TimePoint()> now;
    std::function<void(TimePoint)> sleepUntil;
  };

  FramePacer();
  explicit FramePacer(TimeSource time) : time_(std::move(time)) {}

  // Seconds since the previous frame began (one frame's worth for the first).
  double BeginFrame(int targetFps);
  // Sleeps until the frame's deadline; nothing for a target of 0 or less.
  void WaitForNextFrame(int targetFps);

  // The deadline of the last wait (the epoch before the first).
  TimePoint deadline() const { return deadline_; }

 private:
  TimeSource time_;
  TimePoint frameStart_{};
  TimePoint deadline_{};
  SteadyClock::duration period_{};
  bool started_ = false;
  bool scheduled_ = false;
};

}  // namespace engine
