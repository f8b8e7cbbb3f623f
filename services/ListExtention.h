#pragma once
// ListExtention: list operations the game's random picks are built on. Shuffles use a fresh
// clock-seeded generator per call (see ClockSeed.h); single picks use the engine's shared
// generator so they follow the run's seed.
//
// RandomItem and RemoveRandom on an empty list throw std::out_of_range: that is a programming
// error, and no caller catches it.

#include "platform/core/Random.h"
#include "services/ClockSeed.h"

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Qivo {

struct ListExtention {
  // Fisher-Yates in place: for n from the count down to 2, swap element n - 1 with a uniform pick
  // from [0, n). Empty and one-element lists are unchanged.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    engine::RandomGenerator rng = NewClockSeededGenerator();
    for (size_t n = list.size(); n > 1; --n) {
      const size_t k = static_cast<size_t>(rng.Range(0, static_cast<int>(n)));
      using std::swap;
      swap(list[k], list[n - 1]);
    }
  }

  // The single shuffle `times` times; zero or negative does nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list, int times) {
    for (int i = 0; i < times; ++i) Shuffle(list);
  }

  // A copy of a uniform pick from the engine's shared generator.
  template <class T>
  static T RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[RandomIndex(list.size())];
  }

  // Removes a uniform pick (the others keep their order) and returns it.
  template <class T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const size_t index = RandomIndex(list.size());
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }

  // minimum <= value <= maximum.
  template <class T>
  requires std::totally_ordered<T>
  static bool IsIn(const T& value, const T& minimum, const T& maximum) {
    return value >= minimum && value <= maximum;
  }

 private:
  static size_t RandomIndex(size_t count) {
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
  }
};

}  // namespace Qivo
