// The promise of the store and the trace under the worst exit a game gets, proven on the real
// game: sessions of the headless game on one data folder, each playing a level from its stored
// solution and killed with SIGKILL at a random moment. After each, the store must pass SQLite's
// integrity check, open, and hold every write the trace reported; the trace must end with a
// whole line.

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/io/RawDatabase.h"

#include "platform/io/PreferenceStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using engine::PreferenceStore;
using nlohmann::json;

const std::filesystem::path kSolutions =
    std::filesystem::path(KNIFE_SOURCE_ASSETS) / "Levels" / "solutions";
constexpr const char* kNextButton = "GameUICanvas/WinScene/popup/btnNextLevel";

// The stored solution of `level` with taps on NEXT after its win, so the session goes on to
// the next level and stores it; how long that takes in game seconds goes to `seconds`.
bool WriteSessionScript(int level, const std::filesystem::path& script, double& seconds) {
  std::ifstream in(kSolutions / (std::to_string(level) + ".txt"));
  if (!in) return false;
  std::ostringstream text;
  double won = 0.0;
  for (std::string line; std::getline(in, line);) {
    text << line << '\n';
    if (line.starts_with("# won ")) won = std::stod(line.substr(6));
  }
  for (double after : {1.5, 2.5, 3.5})
    text << fmt::format("{:.3f} click {}\n", won + after, kNextButton);
  seconds = won + 5.0;
  std::ofstream(script) << text.str();
  return won > 0.0;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::string binary = KNIFE_BINARY;
  std::vector<std::string> copies = args;
  std::vector<char*> argv{binary.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Every pref event of the trace, in order; a line that is not whole JSON fails the test. A session
// killed before it opened its trace reported nothing. The one cut the kernel allows: a SIGKILL
// inside a write that crosses a page of the file stops it at the page, so a killed run's last
// line may end at a multiple of 4096 bytes, and is dropped.
std::vector<std::pair<std::string, json>> TracedWrites(const std::filesystem::path& trace,
                                                       bool wasKilled) {
  if (!std::filesystem::exists(trace)) return {};
  std::string bytes = test::ReadBytes(trace);
  if (!bytes.empty() && bytes.back() != '\n') {
    EXPECT_TRUE(wasKilled && bytes.size() % 4096 == 0)
        << "the trace ends in a cut line of " << bytes.size() << " bytes";
    bytes.erase(bytes.rfind('\n') + 1);
  }
  std::vector<std::pair<std::string, json>> writes;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    const json event = json::parse(line, nullptr, false);
    if (event.is_discarded()) {
      ADD_FAILURE() << "not a whole trace line: " << line;
      continue;
    }
    if (event["ev"] == "pref") writes.emplace_back(event["key"], event["value"]);
  }
  return writes;
}

// What the store holds under `key`, as the trace would write it (null when absent).
json Held(const PreferenceStore& store, const std::string& key, const json& like) {
  if (!store.HasKey(key)) return nullptr;
  if (like.is_number_integer()) return store.GetInt(key, std::numeric_limits<int>::min());
  if (like.is_number()) return store.GetFloat(key, -1e30f);
  return store.GetString(key, "(not a text)");
}

TEST(GameKill, EveryWriteTheTraceReportedSurvivesAKillAtAnyMoment) {
  constexpr int kSessions = 60;
  constexpr unsigned kSeed = 20240614;
  std::mt19937 random(kSeed);
  // Kill moments are spread over how long a session really runs here, measured by the sessions
  // that ran to their end: a faster build or a busier machine must not leave most sessions
  // finishing before their kill.
  double sessionUs = 300'000.0;
  test::TempFolder data;
  const auto store = PreferenceStore::FileIn(data.path());
  const auto trace = data / "trace.jsonl";
  const auto script = data / "session.txt";
  std::map<std::string, json> expected;  // the last value the traces reported for each key
  int killed = 0;
  int landedUnreported = 0;

  for (int session = 0; session < kSessions; ++session) {
    SCOPED_TRACE(fmt::format("session {} of seed {}", session, kSeed));
    int level = 0;
    if (std::filesystem::exists(store)) level = PreferenceStore(store).GetInt("GAME_LEVEL");
    std::vector<std::string> args = {
        "--headless",         "--seed",  std::to_string(session), "--data-dir",
        data.path().string(), "--trace", trace.string()};
    double seconds = 0.0;
    if (!WriteSessionScript(level, script, seconds)) {
      // Past the last solved level: start over from the first.
      ASSERT_TRUE(WriteSessionScript(0, script, seconds));
      args.insert(args.end(), {"--pref", "GAME_LEVEL=int:0"});
    }
    args.insert(args.end(),
                {"--script", script.string(), "--seconds", fmt::format("{:.3f}", seconds)});

    // The last session's trace must not stand in for this one's when this one dies too early
    // to open its own.
    std::filesystem::remove(trace);
    // The first session runs to its end to measure one; the others are killed at a moment drawn
    // from the whole of a measured session.
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(args);
    ASSERT_GT(pid, 0) << "cannot start " << KNIFE_BINARY;
    if (session > 0) {
      std::uniform_real_distribution<double> killAfterUs(0.0, sessionUs);
      std::this_thread::sleep_for(std::chrono::microseconds(std::lround(killAfterUs(random))));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool wasKilled = WIFSIGNALED(status);
    if (!wasKilled)
      sessionUs =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
              .count();
    if (wasKilled)
      ++killed;
    else
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const auto writes = TracedWrites(trace, wasKilled);
    for (const auto& [key, value] : writes) expected[key] = value;
    if (!std::filesystem::exists(store)) {
      ASSERT_TRUE(writes.empty()) << "writes were reported, but there is no store";
      continue;
    }
    ASSERT_EQ(test::RawDatabase(store).Text("PRAGMA integrity_check"), "ok");
    test::LogCapture log;
    PreferenceStore reopened(store);
    ASSERT_FALSE(reopened.inMemory());
    for (const auto& line : log.lines)
      EXPECT_NE(line.severity, engine::LogSeverity::Error) << line.line;

    // A kill between a write's commit and its trace line leaves that one key a write ahead.
    int ahead = 0;
    for (auto& [key, value] : expected) {
      const json held = Held(reopened, key, value);
      if (held == value) continue;
      if (wasKilled && ++ahead == 1 && !writes.empty()) {
        value = held;
        ++landedUnreported;
        continue;
      }
      ADD_FAILURE() << "\"" << key << "\": the trace reported " << value << ", the store holds "
                    << held;
    }
  }
  EXPECT_GE(killed, kSessions / 4) << "too few sessions were killed to prove anything";
  RecordProperty("killed", killed);
  RecordProperty("landed_unreported", landedUnreported);
}

}  // namespace
