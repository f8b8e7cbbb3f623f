#include "TempFolder.h"
#include "support/LogCapture.h"

#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PreferenceStore;
using engine::PreferenceStoreConfig;

// Runs raw SQL on a store file from outside, as another process or a damaged disk would.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  std::string QuickCheck() {
    sqlite3_stmt* check = nullptr;
    std::string verdict = "(no answer)";
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    return verdict;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string Slurp(const std::filesystem::path& file) {
  return engine::ReadWholeFile(file).value_or("(unreadable)");
}

// "prefs.db.corrupt-yyyyMMdd-HHmmss".
bool IsAsideName(std::string_view name) {
  constexpr std::string_view kPrefix = "prefs.db.corrupt-";
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  if (name.size() != 15 || name[8] != '-') return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The moved-aside path a log line names (the word holding ".corrupt-"), or "".
std::string AsidePathIn(const std::string& line) {
  const size_t mark = line.find(".corrupt-");
  if (mark == std::string::npos) return "";
  const size_t begin = line.rfind(' ', mark) + 1;
  const size_t end = line.find(' ', mark);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// ---- Values ------------------------------------------------------------------------------

TEST(PreferenceStoreValues, ReadsGiveTheValueOnlyForItsOwnTypeElseTheDefault) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("coins", 42);
  store->SetFloat("volume", 0.75f);
  store->SetString("name", "Qivo");

  EXPECT_EQ(store->GetInt("coins"), 42);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("name"), "Qivo");

  // The wrong type reads as the default, never as a converted value.
  EXPECT_EQ(store->GetInt("volume", -1), -1);
  EXPECT_EQ(store->GetInt("name", -1), -1);
  EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
  EXPECT_EQ(store->GetFloat("name"), 0.0f);
  EXPECT_EQ(store->GetString("coins", "none"), "none");
  EXPECT_EQ(store->GetString("volume"), "");

  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing", "d"), "d");
}

TEST(PreferenceStoreValues, AWriteReplacesTheValueAndItsType) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("k", 1);
  store->SetString("k", "text");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "text");
  store->SetFloat("k", 1.5f);
  EXPECT_EQ(store->GetString("k", "d"), "d");
  EXPECT_EQ(store->GetFloat("k"), 1.5f);
  EXPECT_EQ(store->size(), 1u);
}

TEST(PreferenceStoreValues, AnEmptyStringIsAValueNotAMissingKey) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetString("", "");
  EXPECT_TRUE(store->HasKey(""));
  EXPECT_EQ(store->GetString("", "default"), "");
}

TEST(PreferenceStoreValues, DeleteKeyRemovesOneKeyAndDeleteAllEvery) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "3");
  store->DeleteKey("a");
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_EQ(store->GetInt("b"), 2);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->size(), 0u);
  store->SetInt("a", 5);  // the store stays usable after clearing
  EXPECT_EQ(store->GetInt("a"), 5);
}

// ---- Persistence -------------------------------------------------------------------------

TEST(PreferenceStoreFile, ValuesSurviveCloseAndReopenExactly) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  const std::string bytes("a\0b\xff\xfe end", 10);  // not UTF-8, with a NUL inside
  const std::string key("key\0with nul", 12);
  {
    PreferenceStore store(file);
    ASSERT_FALSE(store.inMemory());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("whole", 3.0f);
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("bytes", bytes);
    store.SetString(key, "ok");
    store.SetString("ünïcode ключ", "значение");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    store.SetInt("retyped", 4);
    store.SetString("retyped", "four");
  }
  test::LogCapture log;
  PreferenceStore store(file);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().line;
  EXPECT_EQ(store.file(), file);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  EXPECT_EQ(store.GetInt("whole", -1), -1) << "a float must come back as a float";
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.0f)));
  EXPECT_EQ(store.GetString("bytes"), bytes);
  EXPECT_EQ(store.GetString(key), "ok");
  EXPECT_FALSE(store.HasKey("key")) << "the key must keep its bytes after the NUL";
  EXPECT_EQ(store.GetString("ünïcode ключ"), "значение");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("retyped"), "four");
  EXPECT_EQ(store.GetInt("retyped", -1), -1);
  EXPECT_EQ(store.size(), 10u);
}

TEST(PreferenceStoreFile, DeleteAllIsDurable) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  {
    PreferenceStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.DeleteAll();
    store.SetInt("after", 3);
  }
  PreferenceStore store(file);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("after"), 3);
}

TEST(PreferenceStoreFile, RowsThatMakeNoSenseAreSkippedWithOneWarning) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  { PreferenceStore(file).SetInt("good", 1); }
  {
    RawDatabase db(file);
    ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES('unknown type', 9, 1, NULL, NULL);"
                      "INSERT INTO prefs VALUES('too big', 1, 4294967296, NULL, NULL);"
                      "INSERT INTO prefs VALUES('int as text', 1, 'seven', NULL, NULL);"
                      "INSERT INTO prefs VALUES('no text', 3, NULL, NULL, NULL);"),
              SQLITE_OK);
  }
  test::LogCapture log;
  PreferenceStore store(file);
  EXPECT_FALSE(store.inMemory()) << "bad rows are no reason to drop the store";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_TRUE(log.Contains("3 unreadable")) << log.lines[0].line;
  EXPECT_EQ(store.GetInt("good"), 1);
  EXPECT_FALSE(store.HasKey("unknown type"));
  EXPECT_FALSE(store.HasKey("too big"));
  EXPECT_FALSE(store.HasKey("int as text"));
  EXPECT_EQ(store.GetString("no text", "d"), "") << "a NULL text reads as the empty string";
}

// ---- Broken files ------------------------------------------------------------------------

struct BrokenCase {
  const char* name;
  // Leaves a broken store at `file`.
  void (*damage)(const std::filesystem::path& file);
};

void GarbageBytes(const std::filesystem::path& file) {
  std::string garbage(4096, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
  test::WriteBytes(file, garbage);
  test::WriteBytes(file.string() + "-wal", "not a log");
}

void DamagedPages(const std::filesystem::path& file) {
  {
    PreferenceStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  // Closing checkpointed everything into the main file; scribble over its second page.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(4096 + 8);
  const std::string scribble(2048, '\x5a');
  out.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
}

void WrongColumns(const std::filesystem::path& file) {
  RawDatabase db(file);
  ASSERT_EQ(db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"), SQLITE_OK);
}

void SomeOtherDatabase(const std::filesystem::path& file) {
  RawDatabase db(file);
  ASSERT_EQ(db.Exec("CREATE TABLE scores(name TEXT, points INTEGER)"), SQLITE_OK);
}

void FolderInTheWay(const std::filesystem::path& file) {
  std::filesystem::create_directories(file / "inside");
}

class PreferenceStoreBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PreferenceStoreBroken, IsMovedAsideWithAWarningAndAFreshStoreWorks) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  GetParam().damage(file);
  const bool wasFile = std::filesystem::is_regular_file(file);
  const std::string original = wasFile ? Slurp(file) : "";
  {
    test::LogCapture log;
    PreferenceStore store(file);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.size(), 0u);
    store.SetInt("fresh", 1);
  }

  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
      aside.push_back(entry.path());
  std::sort(aside.begin(), aside.end());
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(IsAsideName(aside[0].filename().string())) << aside[0];
  if (wasFile) {
    EXPECT_EQ(Slurp(aside[0]), original) << "the moved file must be kept as it was";
  }

  test::LogCapture log;
  PreferenceStore reopened(file);
  EXPECT_TRUE(log.lines.empty()) << "the fresh store must open cleanly";
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreBroken,
                         ::testing::Values(BrokenCase{"GarbageBytes", GarbageBytes},
                                           BrokenCase{"DamagedPages", DamagedPages},
                                           BrokenCase{"WrongColumns", WrongColumns},
                                           BrokenCase{"SomeOtherDatabase", SomeOtherDatabase},
                                           BrokenCase{"FolderInTheWay", FolderInTheWay}),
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
  EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
  EXPECT_TRUE(std::filesystem::exists(aside)) << line;
  EXPECT_EQ(Slurp(aside.string() + "-wal"), "not a log") << "the -wal file goes with its store";
}

TEST(PreferenceStoreBrokenLog, AHealthyStoreHeldByAnotherWriterIsLeftAlone) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  { PreferenceStore(file).SetInt("kept", 9); }
  RawDatabase other(file);
  // An exclusive lock even blocks readers, so opening cannot check the file at all.
  ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE"), SQLITE_OK);
  {
    test::LogCapture log;
    PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
    EXPECT_TRUE(store.inMemory());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  }
  other.Exec("COMMIT");
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("kept"), 9) << "a locked store must not be moved aside";
}

// ---- Unusable folders --------------------------------------------------------------------

// Runs `body` in a child process without root's right to write anywhere, so a read-only
// folder really is read-only; returns the child's complaint, or "" when all went well.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string result;
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      result = "cannot drop root";
    else
      result = body();
    const ssize_t written = ::write(fds[1], result.data(), result.size());
    (void)written;
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child crashed";
  return result;
}

// What must hold for a store that could not get a file: it runs in memory and says so once.
std::string CheckFallsBackToMemory(const std::filesystem::path& file) {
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
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all ^
                                                  std::filesystem::perms::group_write ^
                                                  std::filesystem::perms::others_write);
  const auto locked = folder / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const auto file = PreferenceStore::FileIn(locked);
  EXPECT_EQ(RunUnprivileged([&] { return CheckFallsBackToMemory(file); }), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PreferenceStoreUnusable, AFileWhereTheFolderShouldBeFallsBackToMemory) {
  test::TempFolder folder;
  folder.Write("data", "a file, not a folder");
  EXPECT_EQ(CheckFallsBackToMemory(folder / "data/prefs.db"), "");
}

// ---- Failed writes -----------------------------------------------------------------------

TEST(PreferenceStoreWrites, AFailedWriteIsLoggedOnceAndTheValueHoldsForTheSession) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  test::LogCapture log;
  PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
  store.SetInt("saved", 1);
  ASSERT_TRUE(log.lines.empty());

  RawDatabase other(file);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
  store.SetInt("lost", 2);
  store.SetString("saved", "changed");
  ASSERT_EQ(log.lines.size(), 1u) << "a run of failures logs one line";
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_NE(log.lines[0].line.find("\"lost\""), std::string::npos) << log.lines[0].line;
  EXPECT_EQ(store.GetInt("lost"), 2);
  EXPECT_EQ(store.GetString("saved"), "changed");

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  store.SetInt("later", 3);
  EXPECT_EQ(log.lines.size(), 1u);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store.DeleteKey("later");
  EXPECT_EQ(log.lines.size(), 2u) << "a failure after a success starts a new run";
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

  PreferenceStore reopened(file);
  EXPECT_FALSE(reopened.HasKey("lost"));
  EXPECT_EQ(reopened.GetInt("saved"), 1);
  EXPECT_EQ(reopened.GetInt("later"), 3);
}

// ---- Trace -------------------------------------------------------------------------------

std::vector<nlohmann::json> PrefEvents(const std::filesystem::path& traceFile) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(Slurp(traceFile));
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["ev"] == "pref") events.push_back(event);
  }
  return events;
}

struct TraceCloser {
  ~TraceCloser() { engine::trace::Close(); }
};

TEST(PreferenceStoreTrace, EverySuccessfulWriteIsTracedWithItsJsonValue) {
  test::TempFolder folder;
  const auto traceFile = folder / "trace.jsonl";
  const auto file = PreferenceStore::FileIn(folder.path());
  PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
  {
    TraceCloser closer;
    ASSERT_TRUE(engine::trace::Open(traceFile.string()));
    store.SetInt("coins", 42);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "say \"hi\"");
    store.DeleteKey("coins");
    {
      test::LogCapture log;
      RawDatabase other(file);
      ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
      store.SetInt("refused", 1);  // not written, so not traced
      other.Exec("COMMIT");
    }
    store.DeleteAll();
  }
  using nlohmann::json;
  const std::vector<std::pair<std::string, json>> expected = {
      {"coins", 42},     {"volume", 0.5},      {"name", "say \"hi\""}, {"coins", nullptr},
      {"name", nullptr}, {"refused", nullptr}, {"volume", nullptr}};
  const auto events = PrefEvents(traceFile);
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i]["key"], expected[i].first) << i;
    EXPECT_EQ(events[i]["value"], expected[i].second) << i;
  }
}

}  // namespace
