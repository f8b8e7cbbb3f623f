// The store's promise under the worst exit a game gets: a kill -9 in the middle of a burst of
// writes never corrupts the file and never loses a write that had returned.

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/io/RawDatabase.h"

#include "platform/io/PreferenceStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::PreferenceStore;

std::string Key(int round, int i) {
  return fmt::format("r{}-k{}", round, i);
}
int ValueOf(int round, int i) {
  return i * 31 + round;
}

// Forks a writer that stores Key(round, i) and then "last" = i for i = 0, 1, ... and reports
// each finished i through a pipe; kills it with SIGKILL once `killAfter` reports arrived.
// Returns every index the writer reported before it died.
std::vector<int> WriteUntilKilled(const std::filesystem::path& file, int round, int killAfter) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    PreferenceStore store(file);
    if (store.inMemory()) ::_exit(3);
    for (int i = 0; i < 10'000'000; ++i) {
      store.SetInt(Key(round, i), ValueOf(round, i));
      store.SetInt("last", i);
      if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
    }
    ::_exit(0);
  }
  ::close(fds[1]);

  std::vector<int> reported;
  std::string pending;
  bool killed = false;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<size_t>(n));
    // A report is written whole (it is far below PIPE_BUF) but may arrive split across reads.
    size_t used = 0;
    for (; pending.size() - used >= sizeof(int); used += sizeof(int)) {
      int index;
      std::memcpy(&index, pending.data() + used, sizeof index);
      reported.push_back(index);
    }
    pending.erase(0, used);
    if (!killed && static_cast<int>(reported.size()) >= killAfter) {
      ::kill(child, SIGKILL);
      killed = true;  // keep reading: reports already in the pipe were completed writes
    }
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer was meant to die mid-burst; status " << status;
  return reported;
}

TEST(PreferenceStoreKill, AKilledWriterLeavesACleanStoreWithEveryReportedWrite) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  std::vector<std::pair<int, int>> completed;  // (round, index), across all rounds
  // The later rounds run past the WAL's automatic checkpoint (1000 pages), so a kill can land
  // while the log is being copied into the main file.
  const int killAfter[] = {40, 700, 1600};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<int> reported = WriteUntilKilled(file, round, killAfter[round]);
    ASSERT_GE(static_cast<int>(reported.size()), killAfter[round]);
    for (size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int>(i)) << "reports arrive in order";
      completed.emplace_back(round, reported[i]);
    }

    EXPECT_EQ(test::RawDatabase(file).QuickCheck(), "ok");
    test::LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().line;
    ASSERT_FALSE(store.inMemory());
    int missing = 0;
    for (auto [r, i] : completed)
      if (store.GetInt(Key(r, i), -1) != ValueOf(r, i)) ++missing;
    EXPECT_EQ(missing, 0) << "of " << completed.size() << " completed writes";
    // "last" may be one ahead: the kill can fall between a write and its report.
    EXPECT_GE(store.GetInt("last", -1), reported.back());
    EXPECT_LE(store.GetInt("last", -1), reported.back() + 1);
  }
}

}  // namespace
