/*
 * Stateless helpers for shuffling, index arithmetic, random integers and a network check.
 * RandomizeList draws from its own clock-seeded generator, while Random uses the shared one, so
 * shuffling leaves the shared sequence alone.
 */
#include "services/CommonUtils.h"

#include "platform/core/Random.h"
#include "platform/device/Reachability.h"
#include "services/ClockSeed.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Qivo {

std::vector<int> CommonUtils::RandomizeList(const std::vector<int>& source) {
  engine::RandomGenerator rng = NewClockSeededGenerator();
  std::vector<std::pair<int, int>> keyed;  // (key, value)
  keyed.reserve(source.size());
  for (int value : source) keyed.emplace_back(rng.Range(0, std::numeric_limits<int>::max()), value);
  // Only the random keys are compared: values 5, 6, 7 with keys 30, 10, 20 come out as 6, 7, 5.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> result;
  result.reserve(keyed.size());
  for (const auto& entry : keyed) result.push_back(entry.second);
  return result;
}

int CommonUtils::GetUnitDigit(int number) {
  if (number <= 10) return number;
  // Shifting by one before and after the modulo keeps multiples of ten at 10 instead of 0; 25
  // gives 24 % 10 + 1 = 5.
  return ((number - 1) % 10) + 1;
}

int CommonUtils::ClaimIndex(int index, int maxIndex) {
  // maxIndex is exclusive, so index 3 of 3 restarts at 0; a negative index passes through when it
  // is below maxIndex.
  return index < maxIndex ? index : 0;
}

int CommonUtils::Random(int min, int max) {
  // The shared generator excludes its upper bound; at INT_MAX the top value cannot be reached
  // without overflowing, which no caller asks for.
  const int end = max < std::numeric_limits<int>::max() ? max + 1 : max;
  return engine::Random::Range(min, end);
}

bool CommonUtils::InternetAvailable() {
  return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace Qivo
