#pragma once
// Clock: the world's time keeping. `Time` is the static read-out game code uses.
// Scaled time follows timeScale; unscaled time ignores it; real time counts every frame's wall
// time (the headless driver feeds it exactly 1/60 s a frame, so runs repeat).

#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 0.333;
  // Absorbs the rounding of summed frame times when a wait compares elapsed time with its length.
  static constexpr double kEpsilon = 1e-6;

  // Advances to the next frame.
  void BeginFrame(double realDelta);
  void ResetSceneTime() { sceneLoadTime_ = time_; }

  double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realTime_; }
  double timeSinceLevelLoad() const { return time_ - sceneLoadTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // True while another fixed step fits in the scaled time of this frame.
  bool FixedStepDue() const { return fixedTime_ + kFixedDeltaTime <= time_ + kEpsilon; }
  void BeginFixedStep();
  // Drops the scaled time not yet stepped: the next fixed step comes a whole step after now.
  // For a simulation that starts over (a level load), so its steps fall on the same frames
  // whenever it starts.
  void RestartFixedSteps() { fixedTime_ = time_; }
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double realTime_ = 0.0;
  double sceneLoadTime_ = 0.0;
  float timeScale_ = 1.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

// Read-out of the current world's clock, in the units game code expects.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedDeltaTime); }
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace engine
