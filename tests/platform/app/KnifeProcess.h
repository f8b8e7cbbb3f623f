#pragma once
// Runs the built `knife` program for black-box tests: an argument vector (no shell), standard
// output and error captured to files, extra environment variables on top of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Starts knife with `args`, its standard output and error going to `out` and `err`; `env`
// entries ("NAME=value") are added to (and win over) the inherited environment. Returns its
// process id, or -1 after a test failure when it could not start.
inline pid_t SpawnKnife(const std::vector<std::string>& args, const std::filesystem::path& out,
                        const std::filesystem::path& err,
                        const std::vector<std::string>& env = {}) {
  std::string binary = KNIFE_BINARY;
  std::vector<std::string> copies = args;
  std::vector<char*> argv{binary.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment = env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string inherited = *entry;
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    bool overridden = false;
    for (const std::string& e : env) overridden = overridden || e.rfind(name, 0) == 0;
    if (!overridden) environment.push_back(inherited);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = out.string();
  const std::string errPath = err.string();
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << binary;
    return -1;
  }
  return pid;
}

// Waits up to `timeoutSeconds` for a started knife and returns its wait status; one still
// running then is killed, and the result is nullopt.
inline std::optional<int> WaitForStatus(pid_t pid, double timeoutSeconds) {
  int status = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

// Waits for a started knife: its exit code, or -1 after a test failure when it did not exit
// normally. With `timeoutSeconds`, one still running then is killed and counts as a failure.
inline int WaitForKnife(pid_t pid, std::optional<double> timeoutSeconds = std::nullopt) {
  if (pid <= 0) return -1;
  int status = 0;
  if (!timeoutSeconds) {
    waitpid(pid, &status, 0);
  } else if (const std::optional<int> ended = WaitForStatus(pid, *timeoutSeconds)) {
    status = *ended;
  } else {
    ADD_FAILURE() << "knife was still running after " << *timeoutSeconds << " s";
    return -1;
  }
  if (!WIFEXITED(status)) {
    ADD_FAILURE() << "knife did not exit normally (status " << status << ")";
    return -1;
  }
  return WEXITSTATUS(status);
}

// Runs knife to its end (see SpawnKnife); returns its exit code as WaitForKnife does.
inline int RunKnife(const std::vector<std::string>& args, const std::filesystem::path& out,
                    const std::filesystem::path& err, const std::vector<std::string>& env = {}) {
  return WaitForKnife(SpawnKnife(args, out, err, env));
}

}  // namespace test
