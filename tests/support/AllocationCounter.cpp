/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * calls to new through thread-local state. A scope zeroes that state and switches counting on;
 * each replaced new passes through Note, which does nothing while counting is off. Deletes are not
 * tracked, so the count is a total of allocations made, not of blocks still alive.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

// Plain thread-locals of trivial type: reading them never allocates.
thread_local bool counting = false;
thread_local int64_t allocations = 0;
thread_local std::size_t lastAllocationSize = 0;

}  // namespace

namespace test {

// The state belongs to the thread, not to the object, so scopes must not nest: an inner one would
// zero the outer count and end its counting.
AllocationCount::AllocationCount() {
  allocations = 0;
  lastAllocationSize = 0;
  counting = true;
}
AllocationCount::~AllocationCount() {
  counting = false;
}
int64_t AllocationCount::count() const {
  return allocations;
}
std::size_t AllocationCount::lastSize() const {
  return lastAllocationSize;
}
void AllocationCount::Pause() {
  counting = false;
}
// Continues from the kept total: 3 allocations before Pause, 2 during it and 1 after Resume give
// 4.
void AllocationCount::Resume() {
  counting = true;
}

}  // namespace test

#if !defined(__SANITIZE_ADDRESS__)

namespace {

// KNIFE_ALLOCATION_STACKS=1 prints the stack of every counted allocation to stderr (module and
// offset per frame: `addr2line -f -C -e <module> <offset>` names them), to find where it was made.
const bool printStacks = [] {
  const char* v = std::getenv("KNIFE_ALLOCATION_STACKS");
  if (!v || *v != '1') return false;
  void* frames[1];
  backtrace(frames, 1);  // loads the unwinder now, not inside a counted allocation
  return true;
}();

void Note(std::size_t size) {
  if (!counting) return;
  ++allocations;
  lastAllocationSize = size;
  if (printStacks) {
    // Off while the stack is taken and printed, so that an operator new on this path is neither
    // counted nor sent back into this branch.
    counting = false;
    void* frames[24];
    const int n = backtrace(frames, 24);
    (void)!write(2, "-- counted allocation\n", 22);
    backtrace_symbols_fd(frames, n, 2);
    counting = true;
  }
}

// A zero size becomes 1 because malloc(0) may return null, which would be mistaken for running out
// of memory.
void* Allocate(std::size_t size) {
  Note(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Rounds up: 40 bytes at alignment 32 gives (40 + 31) / 32 * 32 = 64. Size 0 rounds to 0, so one
// full alignment unit is requested instead.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// Reports failure by returning null instead of throwing; the request is counted either way, as
// Note runs first.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
// Blocks from malloc and aligned_alloc both go back through free, so the sized and aligned forms
// below can ignore their extra arguments.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

#endif
