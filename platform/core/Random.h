#pragma once
// The engine's shared random numbers. Integer ranges exclude the upper bound (min == max gives
// min); float ranges include both ends. The mapping from raw draws is our own, so a seed gives
// the same numbers with every standard library.

#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  uint32_t NextUInt() { return static_cast<uint32_t>(engine_()); }
  // [min, max) for max > min; min otherwise.
  int Range(int min, int max);
  // [min, max], both ends reachable.
  float Range(float min, float max);
  // [0, 1].
  float Value();

 private:
  std::mt19937 engine_;
};

// Static read-out of the current world's generator.
struct Random {
  static void InitState(uint32_t seed);
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
};

}  // namespace engine
