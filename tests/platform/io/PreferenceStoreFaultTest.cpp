// A fault of the moment at start-up (no space left, no file descriptors left, a read-only disk)
// must never cost the player's progress: the store runs the session in memory with one error
// line, leaves the file exactly as it was, and the next start finds everything again. The
// faults are real: a full tmpfs and a read-only remount in a private mount namespace (as root),
// and a lowered descriptor limit, each in a child process.

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/io/ChildProcess.h"

#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::PreferenceStore;
using test::RunInChild;

void SaveProgress(const std::filesystem::path& file) {
  PreferenceStore store(file);
  store.SetInt("GAME_LEVEL", 12);
  store.SetInt("GAME_GEM", 340);
  store.SetString("SHOP_DATA_KEY", "[1,4]");
}

std::string CheckProgress(const PreferenceStore& store) {
  if (store.GetInt("GAME_LEVEL") != 12 || store.GetInt("GAME_GEM") != 340 ||
      store.GetString("SHOP_DATA_KEY") != "[1,4]")
    return "the saved progress is not there (level " + std::to_string(store.GetInt("GAME_LEVEL")) +
           ")";
  return "";
}

// The session while the fault lasts: in memory, one error naming the file, the saved values
// when the file can still be read, and writes that work for the session.
std::string CheckSessionInMemory(const std::filesystem::path& file, bool startsFromFile) {
  test::LogCapture log;
  PreferenceStore store(file);
  if (!store.inMemory()) return "the store claims the file";
  if (log.lines.size() != 1 || log.lines[0].severity != engine::LogSeverity::Error)
    return "expected one error line, got " + std::to_string(log.lines.size()) +
           (log.lines.empty() ? "" : ": " + log.lines[0].line);
  if (!log.Contains(file.string())) return "the error hides the path: " + log.lines[0].line;
  if (startsFromFile) {
    if (std::string problem = CheckProgress(store); !problem.empty())
      return problem + "; " + log.lines[0].line;
  } else if (store.size() != 0) {
    return "values from nowhere";
  }
  store.SetInt("GAME_LEVEL", 0);  // the start-up write-back; it must not reach the file
  if (store.GetInt("GAME_LEVEL") != 0) return "a write did not hold for the session";
  return "";
}

// The next start, once the fault is gone.
std::string CheckBackAfterFault(const std::filesystem::path& file) {
  test::LogCapture log;
  PreferenceStore store(file);
  if (store.inMemory()) return "the store stays in memory after the fault";
  if (!log.lines.empty()) return "unexpected log line: " + log.lines[0].line;
  return CheckProgress(store);
}

std::string CheckNothingMovedAside(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      return "moved aside: " + entry.path().string();
  return "";
}

// A private mount namespace with a small tmpfs on `folder`; "SKIP: ..." where that is not
// allowed (not root, no namespaces in this container).
std::string MountScratchDisk(const std::filesystem::path& folder, const char* size) {
  if (::geteuid() != 0) return "SKIP: needs root for a private mount namespace";
  if (::unshare(CLONE_NEWNS) != 0)
    return std::string("SKIP: no private mount namespace: ") + std::strerror(errno);
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("SKIP: cannot make the mounts private: ") + std::strerror(errno);
  const std::string options = std::string("size=") + size;
  if (::mount("knife-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("SKIP: cannot mount a tmpfs: ") + std::strerror(errno);
  return "";
}

// Writes until the disk says it is full, to the last byte.
std::string FillDisk(const std::filesystem::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "cannot create the filler";
  const std::vector<char> block(65536, 'f');
  for (size_t chunk : {block.size(), size_t{4096}, size_t{1}})
    while (::write(fd, block.data(), chunk) > 0) {
    }
  const int error = errno;
  ::close(fd);
  return error == ENOSPC ? "" : std::string("filling stopped with ") + std::strerror(error);
}

TEST(PreferenceStoreFault, AFullDiskLeavesTheStoreAloneAndTheNextStartHasEverything) {
  test::TempFolder folder;
  EXPECT_CHILD_OK(RunInChild([&]() -> std::string {
    if (std::string skip = MountScratchDisk(folder.path(), "512k"); !skip.empty()) return skip;
    const auto file = PreferenceStore::FileIn(folder.path());
    SaveProgress(file);
    const std::string before = test::ReadBytes(file);
    if (std::string problem = FillDisk(folder / "filler"); !problem.empty()) return problem;

    if (std::string problem = CheckSessionInMemory(file, true); !problem.empty())
      return "disk full: " + problem;
    if (test::ReadBytes(file) != before) return "the store's file changed";
    if (std::string problem = CheckNothingMovedAside(folder.path()); !problem.empty())
      return problem;

    std::filesystem::remove(folder / "filler");
    return CheckBackAfterFault(file);
  }));
}

struct ReadOnlyCase {
  const char* name;
  // Leaves the saved progress in `file`: closed cleanly, or with its -wal still holding it.
  bool crashed;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferenceStoreReadOnlyDisk : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PreferenceStoreReadOnlyDisk, TheSessionStartsFromTheFileAndLeavesItAlone) {
  test::TempFolder folder;
  EXPECT_CHILD_OK(RunInChild([&]() -> std::string {
    if (std::string skip = MountScratchDisk(folder.path(), "1m"); !skip.empty()) return skip;
    const auto file = PreferenceStore::FileIn(folder.path());
    if (GetParam().crashed) {
      // The writer dies without closing, so the progress is only in the -wal.
      const std::string result = RunInChild([&]() -> std::string {
        auto* store = new PreferenceStore(file);
        SaveProgress(file);
        store->SetInt("GAME_LEVEL", 12);
        ::_exit(0);
      });
      if (!result.empty()) return result;
      if (!std::filesystem::exists(file.string() + "-wal")) return "the crash left no -wal";
    } else {
      SaveProgress(file);
    }
    const std::string before = test::ReadBytes(file);
    if (::mount(nullptr, folder.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("SKIP: cannot remount read-only: ") + std::strerror(errno);

    if (std::string problem = CheckSessionInMemory(file, true); !problem.empty())
      return "read-only: " + problem;
    if (test::ReadBytes(file) != before) return "the store's file changed";

    if (::mount(nullptr, folder.path().c_str(), nullptr, MS_REMOUNT, nullptr) != 0)
      return std::string("cannot remount writable: ") + std::strerror(errno);
    return CheckBackAfterFault(file);
  }));
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreReadOnlyDisk,
                         ::testing::Values(ReadOnlyCase{"ClosedCleanly", false},
                                           ReadOnlyCase{"WalLeftByACrash", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store needs three descriptors: the database, its -wal and its -shm. With fewer free, one
// of those opens fails with "too many open files"; with at least one, the session can still
// read the saved values from the main file.
class PreferenceStoreFewDescriptors : public ::testing::TestWithParam<int> {};

TEST_P(PreferenceStoreFewDescriptors, LeaveTheStoreAloneAndTheNextStartHasEverything) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  SaveProgress(file);
  const std::string before = test::ReadBytes(file);
  const int spare = GetParam();

  EXPECT_CHILD_OK(RunInChild([&]() -> std::string {
    // Take every descriptor under a small limit, then give back exactly `spare` of them.
    const int lowest = ::open("/dev/null", O_RDONLY);
    ::close(lowest);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(lowest + 16);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return "cannot lower the descriptor limit";
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
    if (errno != EMFILE) return "the limit did not hold";
    for (int i = 0; i < spare; ++i) {
      ::close(held.back());
      held.pop_back();
    }
    // With one descriptor, the main file alone can still be read.
    return CheckSessionInMemory(file, spare > 0);
  }));
  EXPECT_EQ(test::ReadBytes(file), before) << "the store's file changed";
  EXPECT_EQ(CheckNothingMovedAside(folder.path()), "");
  EXPECT_EQ(CheckBackAfterFault(file), "");
}

std::string SpareName(const ::testing::TestParamInfo<int>& info) {
  constexpr const char* kNames[] = {"NoneForTheFile", "NoneForTheWal", "NoneForTheShm"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Spare, PreferenceStoreFewDescriptors, ::testing::Values(0, 1, 2),
                         SpareName);

}  // namespace
