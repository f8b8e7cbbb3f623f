#pragma once
// Runs a test body in a forked child, for what must not touch the test process itself: a
// lowered file limit, a private mount namespace, dropped privileges. The body returns "" when
// all held, a complaint otherwise, or "SKIP: why" when the machine cannot run it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

inline std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(fds[0]);
    const std::string result = body();
    const ssize_t written = ::write(fds[1], result.data(), result.size());
    (void)written;
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child crashed: " + result;
  return result;
}

// RunInChild's result as test outcome: a skip, a failure with the complaint, or a pass.
#define EXPECT_CHILD_OK(result)                                                     \
  do {                                                                              \
    const std::string childResult_ = (result);                                      \
    if (childResult_.starts_with("SKIP: ")) GTEST_SKIP() << childResult_.substr(6); \
    EXPECT_EQ(childResult_, "");                                                    \
  } while (false)

}  // namespace test
