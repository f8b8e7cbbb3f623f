// Black-box tests of the built program at its limits: a stop signal while a far-away stored
// level loads, and a trace path that cannot be written.

#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

class KnifeLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "knife-limits-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // A folder the test made unwritable must be writable again to be removed.
    std::error_code ignored;
    fs::permissions(dir / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(dir);
  }

  std::string Stderr() const { return ReadWholeFile(dir / "stderr"); }
  // Waits up to `seconds` for standard error to hold `text`.
  bool StderrShows(const std::string& text, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Stderr().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  int Count(const std::string& text, const std::string& what) const {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path dir;
};

// Loading a level two billion past the last template used to walk back ten at a time in one
// frame, so the stop flag was not looked at for hours.
TEST_F(KnifeLimitsTest, AStopSignalEndsARunWhoseStoredLevelIsFarPastTheLastTemplate) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const pid_t pid = test::SpawnKnife({"--headless", "--data-dir", (dir / "data").string(),
                                        "--pref", "GAME_LEVEL=int:2147483647"},
                                       dir / "stdout", dir / "stderr");
    ASSERT_GT(pid, 0);
    // The level loads in the first frame, with the handlers in place; then it runs on.
    ASSERT_TRUE(StderrShows("LOAD LEVEL:", 10.0)) << Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, signal);
    EXPECT_EQ(test::WaitForKnife(pid, 10.0), 0) << Stderr();
    const std::string err = Stderr();
    EXPECT_NE(err.find("a stop signal arrived"), std::string::npos) << err;
    EXPECT_EQ(Count(err, "LOAD LEVEL:"), 1) << "one load, one line";
    EXPECT_NE(err.find("LOAD LEVEL:2147483647 DIFFICULTY: 0"), std::string::npos) << err;
  }
}

// The level checker runs for as long as the levels take; nothing of the player's is at stake,
// so a stop signal ends it at once.
TEST_F(KnifeLimitsTest, AStopSignalEndsTheLevelCheckerAtOnce) {
  // Ten times the shipped levels, so the check runs for many seconds.
  const fs::path assets = dir / "assets";
  fs::copy(KNIFE_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  for (int n = 30; n < 300; ++n) {
    fs::copy_file(assets / "Levels" / (std::to_string(n % 30) + ".json"),
                  assets / "Levels" / (std::to_string(n) + ".json"));
    fs::copy_file(assets / "Levels" / "solutions" / (std::to_string(n % 30) + ".txt"),
                  assets / "Levels" / "solutions" / (std::to_string(n) + ".txt"));
  }
  const pid_t pid = test::SpawnKnife({"--check-levels", "--assets", assets.string()},
                                     dir / "stdout", dir / "stderr");
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ReadWholeFile(dir / "stdout").find("level 1:") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGTERM);
  const std::optional<int> status = test::WaitForStatus(pid, 3.0);
  ASSERT_TRUE(status) << "the checker went on after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_EQ(ReadWholeFile(dir / "stdout").find("level 299:"), std::string::npos)
      << "it was stopped before the end";
}

TEST_F(KnifeLimitsTest, ATracePathThatCannotBeWrittenIsRefusedLikeABadFlag) {
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const std::vector<fs::path> paths = {dir / "missing" / "t.jsonl", dir,
                                       dir / "locked" / "t.jsonl"};
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    // Root writes anywhere: a read-only folder is no test there.
    if (path.parent_path() == dir / "locked" && geteuid() == 0) continue;
    EXPECT_EQ(test::RunKnife({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(),
                              "--trace", path.string()},
                             dir / "stdout", dir / "stderr"),
              2);
    const std::string err = Stderr();
    EXPECT_EQ(err.rfind("knife: --trace: ", 0), 0u) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    EXPECT_NE(err.find("(see --help)"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "exactly one line: " << err;
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran";
  }
}

}  // namespace
