/*
 * Advances the clock's scaled, unscaled and real time once a frame, and its fixed time step by
 * step. After BeginFrame, fixed steps are meant to run while FixedStepDue holds, each between
 * BeginFixedStep and EndFixedStep. Time reads the current world's clock, narrowing its double sums
 * to float only on the way out.
 */
#include "platform/core/Clock.h"

#include "platform/core/World.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  ++frameCount_;
  realTime_ += realDelta;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // A long hitch is not replayed at full length: simulation catches up at most this much.
  deltaTime_ = std::min(realDelta, kMaximumDeltaTime) * timeScale_;
  // A 1 s hitch at time scale 0.5 adds 0.333 * 0.5 = 0.1665 s here but the full second to unscaled
  // time.
  time_ += deltaTime_;
}

// Until EndFixedStep, deltaTime() and time() answer with the fixed step's values.
void Clock::BeginFixedStep() {
  fixedTime_ += kFixedDeltaTime;
  inFixedStep_ = true;
}

static Clock& CurrentClock() {
  return World::Current().clock();
}

float Time::deltaTime() {
  return static_cast<float>(CurrentClock().deltaTime());
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(CurrentClock().unscaledDeltaTime());
}
float Time::time() {
  return static_cast<float>(CurrentClock().time());
}
float Time::unscaledTime() {
  return static_cast<float>(CurrentClock().unscaledTime());
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(CurrentClock().realtimeSinceStartup());
}
float Time::timeSinceLevelLoad() {
  return static_cast<float>(CurrentClock().timeSinceLevelLoad());
}
float Time::timeScale() {
  return CurrentClock().timeScale();
}
void Time::SetTimeScale(float scale) {
  CurrentClock().SetTimeScale(scale);
}
int64_t Time::frameCount() {
  return CurrentClock().frameCount();
}

}  // namespace engine
