#include "platform/core/Ref.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

#ifdef NDEBUG
std::atomic<bool> checks{false};
#else
std::atomic<bool> checks{true};
#endif

}  // namespace

bool RefChecksEnabled() {
  return checks.load(std::memory_order_relaxed);
}
void SetRefChecks(bool enabled) {
  checks.store(enabled, std::memory_order_relaxed);
}

namespace detail {

void DeadRefDereferenced(const char* where) {
  if (!RefChecksEnabled()) return;
  // Straight to stderr: the log may itself be going through objects that are being torn down.
  std::fprintf(stderr, "dead Ref dereferenced: its target was destroyed (%s)\n", where);
  std::fflush(stderr);
  std::abort();
}

}  // namespace detail
}  // namespace engine
