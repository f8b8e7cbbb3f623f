#pragma once
// Counts heap allocations made through operator new while a counting scope is open, on the
// thread that opened it. The test binary replaces the global operator new and delete for this
// (AllocationCounter.cpp); the game never does. Under AddressSanitizer the sanitizer's own
// operators stay in place, so nothing is counted there (see kCounting).

#include <cstddef>
#include <cstdint>

namespace test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountingAllocations = false;
#else
inline constexpr bool kCountingAllocations = true;
#endif

// Opens a count on this thread; allocations on other threads are not counted.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Allocations since the scope opened (with the size of the last one, to help find it).
  int64_t count() const;
  std::size_t lastSize() const;
  // Stops and restarts counting inside the scope (e.g. around the test's own bookkeeping).
  void Pause();
  void Resume();
};

}  // namespace test
