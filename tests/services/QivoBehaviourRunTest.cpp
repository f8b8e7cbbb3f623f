// Black-box runs of the built program: the start-up chain as a player's headless run shows it in
// the trace. The expected time of `ready` is computed from the remote-values step's own log line.

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class QivoBehaviourRunTest : public ::testing::Test {
 protected:
  // Runs knife headless for `seconds` of game time with the remote configuration ready after
  // `remoteReady` seconds; returns the trace's events.
  std::vector<nlohmann::json> RunHeadless(const std::string& remoteReady, double seconds) {
    const fs::path trace = dir / "t.jsonl";
    std::vector<std::string> args = {
        KNIFE_BINARY,     "--headless",   "--seconds",  std::to_string(seconds),
        "--trace",        trace.string(), "--data-dir", (dir / "data").string(),
        "--remote-ready", remoteReady};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string err = (dir / "stderr").string();
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    std::vector<nlohmann::json> events;
    std::ifstream file(trace);
    for (std::string line; std::getline(file, line);) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object()) events.push_back(std::move(event));
    }
    return events;
  }

  // The events of kind `ev` (and, for logs, with this tag and message).
  static std::vector<nlohmann::json> Find(const std::vector<nlohmann::json>& events,
                                          const std::string& ev, const std::string& tag = "",
                                          const std::string& msg = "") {
    std::vector<nlohmann::json> found;
    for (const auto& e : events) {
      if (e.value("ev", "") != ev) continue;
      if (!tag.empty() && e.value("tag", "") != tag) continue;
      if (!msg.empty() && e.value("msg", "") != msg) continue;
      found.push_back(e);
    }
    return found;
  }

  test::TempFolder temp;
  const fs::path dir = temp.path();
};

struct RunCase {
  const char* remoteReady;
  double runSeconds;
  double readyAfter;  // seconds after the remote-values step
};
std::ostream& operator<<(std::ostream& out, const RunCase& c) {
  return out << "--remote-ready " << c.remoteReady;
}

class QivoBehaviourRunTimingTest : public QivoBehaviourRunTest,
                                   public ::testing::WithParamInterface<RunCase> {};

TEST_P(QivoBehaviourRunTimingTest, GameBecomesReadyAfterTheRemoteValuesWait) {
  const RunCase& c = GetParam();
  const auto events = RunHeadless(c.remoteReady, c.runSeconds);

  const auto step = Find(events, "log", "QivoABTest", "Initializing A/B test default values");
  ASSERT_EQ(step.size(), 1u);
  const auto ready = Find(events, "ready");
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_NEAR(ready[0]["t"].get<double>() - step[0]["t"].get<double>(), c.readyAfter, 0.0011);
  // 60 frames a second: the wait is a whole number of frames.
  EXPECT_EQ(ready[0]["f"].get<int64_t>() - step[0]["f"].get<int64_t>(),
            std::lround(c.readyAfter * 60));

  // The chain ran in its order, all in the step's frame; the social SDK answers a frame later.
  const std::vector<std::string> chain = {"Initializing GDPR", "Set consent: True",
                                          "Initializing QivoAnalytics",
                                          "Initializing GameAnalytics", "Initializing Facebook"};
  std::vector<std::string> seen;
  for (const auto& e : Find(events, "log", "QivoBehaviour")) {
    const std::string msg = e.value("msg", "");
    if (msg == "Facebook Initialized") {
      EXPECT_EQ(e["f"].get<int64_t>(), step[0]["f"].get<int64_t>() + 1);
      continue;
    }
    EXPECT_EQ(e["f"], step[0]["f"]) << e.dump();
    seen.push_back(msg);
  }
  EXPECT_EQ(seen, chain);
  EXPECT_EQ(Find(events, "log", "QivoBehaviour", "Facebook Initialized").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Runs, QivoBehaviourRunTimingTest,
                         ::testing::Values(RunCase{"0", 3.0, 2.0}, RunCase{"-1", 6.0, 5.2}));

}  // namespace
