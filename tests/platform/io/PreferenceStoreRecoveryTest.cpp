// What the store does with a file it cannot use: a broken one is moved aside and replaced, a
// locked one is left alone, and a folder it cannot write to leaves it running in memory.

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/io/ChildProcess.h"
#include "tests/platform/io/RawDatabase.h"

#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using engine::PreferenceStore;
using engine::PreferenceStoreConfig;
using test::RawDatabase;
using test::ReadBytes;

// "prefs.sqlite.corrupt-yyyyMMdd-HHmmss".
bool IsAsideName(std::string_view name) {
  // The prefix is built from kFileName, so a renamed store file needs no change here. The name is
  // taken by value, so cutting the prefix off below leaves the caller's view alone.
  const std::string kPrefix = std::string(PreferenceStore::kFileName) + ".corrupt-";
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  // The stamp is 8 date digits, a dash and 6 time digits: 15 characters with the dash at index 8.
  // Testing the size first keeps name[8] in range, and it also turns down a companion file such as
  // one ending in "-wal".
  if (name.size() != 15 || name[8] != '-') return false;
  // The cast matters because isdigit is undefined for a negative char, which a byte above 127 can
  // be.
  for (size_t i = 0; i < name.size(); ++i)
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The moved-aside path a log line names (the word holding ".corrupt-"), or "".
std::string AsidePathIn(const std::string& line) {
  const size_t mark = line.find(".corrupt-");
  if (mark == std::string::npos) return "";
  // With no space before the mark, rfind gives npos and adding 1 wraps it to 0, so a path that
  // starts the line is still found. Words are split at spaces, so this works only for paths that
  // hold none.
  const size_t begin = line.rfind(' ', mark) + 1;
  const size_t end = line.find(' ', mark);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// ---- Broken files ------------------------------------------------------------------------

struct BrokenCase {
  // This becomes the suffix of the test's name, where gtest accepts only letters, digits and
  // underscores.
  const char* name;
  // Leaves a broken store at `file`.
  void (*damage)(const std::filesystem::path& file);
};

// Fills the file with the same bytes on every run: 0, 138, 25 and so on. An SQLite file starts
// with the text "SQLite format 3", so this one fails at its header. The log beside it shows
// whether companion files are moved too.
void GarbageBytes(const std::filesystem::path& file) {
  std::string garbage(4096, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
  test::WriteBytes(file, garbage);
  test::WriteBytes(file.string() + "-wal", "not a log");
}

// Builds a real store of 300 rows with 100 characters each, over 30,000 bytes, so there are many
// pages beyond the first. The inner block closes the store before the file is altered from
// outside.
void DamagedPages(const std::filesystem::path& file) {
  {
    PreferenceStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  // Closing checkpointed everything into the main file; scribble over its second page.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  // With pages of 4096 bytes, writing starts 8 bytes into the second page and ends at offset 6152,
  // still inside it. The first page with SQLite's header stays intact, so a look at the header
  // alone would not find the damage. Opening with both in and out keeps the rest; out alone would
  // truncate the file.
  out.seekp(4096 + 8);
  const std::string scribble(2048, '\x5a');
  out.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
}

// A sound database whose table has the expected name but only two columns, so the mismatch shows
// only when the columns are looked at.
void WrongColumns(const std::filesystem::path& file) {
  RawDatabase db(file);
  // A fatal assertion in a helper returns from the helper only; the test that called it carries on
  // with the file as it is.
  ASSERT_EQ(db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"), SQLITE_OK);
}

// Valid SQLite with no prefs table at all. SQLite has nothing to complain of here, so the store
// itself must tell that the file is not its own.
void SomeOtherDatabase(const std::filesystem::path& file) {
  RawDatabase db(file);
  ASSERT_EQ(db.Exec("CREATE TABLE scores(name TEXT, points INTEGER)"), SQLITE_OK);
}

class PreferenceStoreBroken : public ::testing::TestWithParam<BrokenCase> {};

// Each damage gets the same demands: one warning, a store backed by a file and empty, the old
// bytes kept beside it, and a clean second opening.
TEST_P(PreferenceStoreBroken, IsMovedAsideWithAWarningAndAFreshStoreWorks) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  GetParam().damage(file);
  const bool wasFile = std::filesystem::is_regular_file(file);
  // Read before the store opens, because opening renames the file.
  const std::string original = wasFile ? ReadBytes(file) : "";
  {
    test::LogCapture log;
    PreferenceStore store(file);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.size(), 0u);
    // Written to the replacement and closed with the block, so that the reopening below can prove
    // it reached the disk.
    store.SetInt("fresh", 1);
  }

  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with(std::string(PreferenceStore::kFileName) +
                                                     ".corrupt-"))
      aside.push_back(entry.path());
  // A moved log has the main file's name plus "-wal", and a name sorts before its own longer
  // forms, so the first entry is the main file whatever order the folder lists them in.
  std::sort(aside.begin(), aside.end());
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(IsAsideName(aside[0].filename().string())) << aside[0];
  if (wasFile) {
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the moved file must be kept as it was";
  }

  test::LogCapture log;
  // The value 1 shows the first store wrote to a file rather than to memory, and the silent log
  // shows the broken file is not met a second time.
  PreferenceStore reopened(file);
  EXPECT_TRUE(log.lines.empty()) << "the fresh store must open cleanly";
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreBroken,
                         ::testing::Values(BrokenCase{"GarbageBytes", GarbageBytes},
                                           BrokenCase{"DamagedPages", DamagedPages},
                                           BrokenCase{"WrongColumns", WrongColumns},
                                           BrokenCase{"SomeOtherDatabase", SomeOtherDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreBrokenLog, TheWarningNamesBothPathsAndTheLogMovesAlong) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  GarbageBytes(file);
  test::LogCapture log;
  PreferenceStore store(file);
  ASSERT_EQ(log.lines.size(), 1u);
  const std::string& line = log.lines[0].line;
  const std::filesystem::path aside = AsidePathIn(line);
  ASSERT_TRUE(IsAsideName(aside.filename().string())) << line;
  EXPECT_EQ(aside.parent_path(), folder.path()) << "moved aside, beside the store";
  // The moved path begins with the store's own path, so searching for that alone would match
  // "prefs.sqlite.corrupt-..." as well. The added space makes sure the plain path is named too.
  EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
  EXPECT_TRUE(std::filesystem::exists(aside)) << line;
  // SQLite finds a log by adding "-wal" to the database's name, so the pair must move under one
  // new name; a log left behind would sit beside the fresh store.
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "not a log") << "the -wal file goes with its store";
}

// Being unable to read a file is not proof that it is broken. The store must fall back to memory
// with an error, and the file must still hold its value once the lock is gone.
TEST(PreferenceStoreBrokenLog, AHealthyStoreHeldByAnotherWriterIsLeftAlone) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  { PreferenceStore(file).SetInt("kept", 9); }
  RawDatabase other(file);
  // An exclusive lock even blocks readers, so opening cannot check the file at all.
  ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE"), SQLITE_OK);
  {
    test::LogCapture log;
    // The lock is held for the whole block, so waiting cannot help; 10 ms keeps the test short.
    PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
    EXPECT_TRUE(store.inMemory());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  }
  // Ends the exclusive lock, without which the next store could not read the file either.
  other.Exec("COMMIT");
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("kept"), 9) << "a locked store must not be moved aside";
}

TEST(PreferenceStoreBrokenLog, AnEmptyFileStartsAFreshStoreWithOneWarning) {
  test::TempFolder folder;
  // SQLite accepts a file of zero bytes as a new, empty database, so the warning has to come from
  // the store's own look at the size.
  const auto file = folder.Write(PreferenceStore::FileIn(folder.path()).filename().string(), "");
  {
    test::LogCapture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.inMemory());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
    EXPECT_TRUE(log.Contains(file.string()) && log.Contains("0 bytes")) << log.lines[0].line;
    store.SetInt("fresh", 1);
  }
  test::LogCapture log;
  PreferenceStore reopened(file);
  EXPECT_TRUE(log.lines.empty()) << "a store with its table is not empty any more";
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

// ---- Unusable folders --------------------------------------------------------------------

// Runs `body` in a child process without root's right to write anywhere, so a read-only
// folder really is read-only; returns the child's complaint, or "" when all went well.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  // Giving up root cannot be undone within a process, hence the child. The result travels as text
  // because a gtest failure recorded in the child would not count in the parent.
  return test::RunInChild([&]() -> std::string {
    // The group goes first: after setuid the process would no longer have the right to change it.
    // A run that is not root skips both calls.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      return "cannot drop root";
    return body();
  });
}

// What must hold for a store that could not get a file: it runs in memory and says so once.
std::string CheckFallsBackToMemory(const std::filesystem::path& file) {
  // Captures from before the opening, so the single line allowed below covers the opening and both
  // writes. Problems are returned rather than asserted, which lets this run in a child process or
  // directly in a test.
  test::LogCapture log;
  PreferenceStore store(file);
  store.SetInt("still", 5);
  store.SetString("works", "yes");
  if (!store.inMemory()) return "the store claims a file";
  if (store.GetInt("still") != 5 || store.GetString("works") != "yes") return "values lost";
  if (log.lines.size() != 1 || log.lines[0].severity != engine::LogSeverity::Error)
    return "expected one error line, got " + std::to_string(log.lines.size());
  if (log.lines[0].line.find(file.string()) == std::string::npos) return "the error hides the path";
  return "";
}

TEST(PreferenceStoreUnusable, AReadOnlyFolderFallsBackToMemory) {
  test::TempFolder folder;
  // All permissions are 0777, and each XOR clears a bit known to be set, leaving 0755. The child,
  // under another user id, needs this to pass through to the locked folder.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all ^
                                                  std::filesystem::perms::group_write ^
                                                  std::filesystem::perms::others_write);
  const auto locked = folder / "locked";
  std::filesystem::create_directory(locked);
  // Set after the folder exists: 0555 lets everybody list and enter it but nobody create a file,
  // the owner included.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const auto file = PreferenceStore::FileIn(locked);
  EXPECT_EQ(RunUnprivileged([&] { return CheckFallsBackToMemory(file); }), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PreferenceStoreUnusable, AFolderWhereTheFileShouldBeIsLeftAloneAndTheStoreRunsInMemory) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  // Makes a non-empty folder with the store file's own name, which SQLite cannot open as a
  // database.
  std::filesystem::create_directories(file / "inside");
  EXPECT_EQ(CheckFallsBackToMemory(file), "");
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path(), file) << "nothing is moved aside or created beside it";
}

TEST(PreferenceStoreUnusable, AFileWhereTheFolderShouldBeFallsBackToMemory) {
  test::TempFolder folder;
  // With a plain file named "data", no folder can be created at that path, so there is no place
  // for the store file.
  folder.Write("data", "a file, not a folder");
  EXPECT_EQ(CheckFallsBackToMemory(folder / "data" / PreferenceStore::kFileName), "");
}

}  // namespace
