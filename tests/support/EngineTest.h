#pragma once
// Headless test fixture: a fresh World per test with a fixed seed, stepped by hand at exactly
// 1/60 s a frame.

#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace test {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldConfig{.seed = 12345}};

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }
  // Steps whole frames until at least `seconds` of unscaled time have passed; returns the count.
  int AdvanceSeconds(double seconds) {
    const double end = world.clock().unscaledTime() + seconds - 1e-9;
    int frames = 0;
    while (world.clock().unscaledTime() < end) {
      world.Frame(kFrame);
      ++frames;
    }
    return frames;
  }
  int64_t frame() const { return const_cast<engine::World&>(world).clock().frameCount(); }
};

}  // namespace test
