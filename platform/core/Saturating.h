#pragma once
// Saturating integer arithmetic for counters that come back from the preference store: a stored
// balance or level may sit at the edge of int, and one more must stay there instead of wrapping
// (signed overflow is undefined behaviour, and a wrapped gem balance would go negative).

#include <cstdint>
#include <limits>

namespace engine {

// a + b, held at INT_MAX above and INT_MIN below.
constexpr int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// a * b, held at INT_MAX above and INT_MIN below (a goal's multiplier comes from a level file).
constexpr int SaturatingMul(int a, int b) {
  const int64_t product = static_cast<int64_t>(a) * b;
  if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(product);
}

// `value` truncated toward zero and held inside int (NaN reads as 0): a float counter that
// tweens up to INT_MAX rounds to 2^31, which a plain cast may not convert.
constexpr int SaturatingInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace engine
