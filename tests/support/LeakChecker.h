#pragma once
// Whether LeakSanitizer checks this process at exit: the tests that open real windows skip (or
// hide their driver allocations) while it does, as the system GL driver leaks at exit.

#include <cstdlib>
#include <string>

namespace test {

inline bool LeakCheckerWatching() {
#if defined(__SANITIZE_ADDRESS__)
  const char* options = std::getenv("ASAN_OPTIONS");
  return !options || std::string(options).find("detect_leaks=0") == std::string::npos;
#else
  return false;
#endif
}

}  // namespace test
