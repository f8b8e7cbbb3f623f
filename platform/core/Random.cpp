/*
 * Turns raw 32-bit draws into ranged values; the static functions forward to the current world's
 * generator, so they share one sequence.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace engine {

int RandomGenerator::Range(int min, int max) {
  // An empty range returns without using up a draw.
  if (max <= min) return min;
  // Widened first, since the full int range spans 4294967295. For Range(10, 13) the span is 3, and
  // a draw of 2147483648 gives offset 1, so 11.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift maps a 32-bit draw onto [0, span) without a modulo's division.
  const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

float RandomGenerator::Value() {
  // Dividing by the largest draw, not 2^32, lets the result reach exactly 1.
  return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float RandomGenerator::Range(float min, float max) {
  return min + (max - min) * Value();
}

void Random::InitState(uint32_t seed) {
  World::Current().random().Seed(seed);
}
int Random::Range(int min, int max) {
  return World::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
  return World::Current().random().Range(min, max);
}
float Random::value() {
  return World::Current().random().Value();
}

}  // namespace engine
