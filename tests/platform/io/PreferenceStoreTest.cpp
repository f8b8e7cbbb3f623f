/*
 * Checks that a preference store gives back what was put in, first in memory and then through a
 * real file, and that log and trace report its writes correctly. Durability is shown by opening a
 * second store on the same file and reading from that. RawDatabase acts as a second connection
 * that plants odd rows or holds the write lock, so that a write fails on demand. LogCapture counts
 * lines from the moment it is created, so where it stands in a test decides which steps may log.
 */
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/io/RawDatabase.h"

#include "platform/core/Trace.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using engine::PreferenceStore;
using engine::PreferenceStoreConfig;
using test::RawDatabase;
using test::ReadBytes;

// ---- Values ------------------------------------------------------------------------------

TEST(PreferenceStoreValues, ReadsGiveTheStoredValueOrTheDefaultForAMissingKey) {
  // Opened before the capture starts, so only the writes and reads below are held to silence.
  auto store = PreferenceStore::OpenInMemory();
  test::LogCapture log;
  store->SetInt("coins", 42);
  store->SetFloat("volume", 0.75f);
  store->SetString("name", "Qivo");

  EXPECT_EQ(store->GetInt("coins"), 42);
  // Exact comparison works because 0.75, like 2.5 below, has an exact binary form.
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("name"), "Qivo");

  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing"), 0);
  // A second default for the same key shows that the earlier read did not store its own default.
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing", "d"), "d");
  EXPECT_TRUE(log.lines.empty()) << "reads of the right type never log";
}

TEST(PreferenceStoreValues, AWriteReplacesTheValueAndItsType) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("k", 1);
  store->SetString("k", "text");
  EXPECT_EQ(store->GetString("k"), "text");
  store->SetFloat("k", 1.5f);
  EXPECT_EQ(store->GetFloat("k"), 1.5f);
  // Three writes with three types leave one entry: the key alone identifies a value, not key and
  // type together.
  EXPECT_EQ(store->size(), 1u);
}

TEST(PreferenceStoreValues, AnEmptyStringIsAValueNotAMissingKey) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetString("", "");
  EXPECT_TRUE(store->HasKey(""));
  // A store that took empty for missing would return "default" here. The key is empty as well, so
  // both cases are covered at once.
  EXPECT_EQ(store->GetString("", "default"), "");
}

TEST(PreferenceStoreValues, DeleteKeyRemovesOneKeyAndDeleteAllEvery) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "3");
  store->DeleteKey("a");
  // Deleting a key that was never set must do nothing, and the remaining values must be untouched.
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  // The default of -1 tells a removed key from one that still holds 1 or was merely reset to 0.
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

// Players' stores are already called prefs.sqlite; the game, the tools and the benchmarks all
// reach the file through FileIn, so a different name here would start every store afresh.
TEST(PreferenceStoreFile, TheStoreInADataFolderIsPrefsSqliteAndNoFolderMeansMemory) {
  EXPECT_EQ(PreferenceStore::FileIn("/data/knife"),
            std::filesystem::path("/data/knife/prefs.sqlite"));
  // An empty folder must give an empty path. Joining it with the file name would give a relative
  // "prefs.sqlite", and the store would land in the working directory.
  EXPECT_EQ(PreferenceStore::FileIn({}), std::filesystem::path());
}

TEST(PreferenceStoreFile, ValuesSurviveCloseAndReopenExactly) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  // The length is given because a string built from the bare literal would stop at the first NUL,
  // leaving just "a". Ten bytes also take in the literal's closing NUL, so the value ends with
  // one.
  const std::string bytes("a\0b\xff\xfe end", 10);  // not UTF-8, with a NUL inside
  // Twelve bytes: "key", the NUL and "with nul". Cut at the NUL it would become the key "key",
  // which is looked for below.
  const std::string key("key\0with nul", 12);
  {
    PreferenceStore store(file);
    ASSERT_FALSE(store.inMemory());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    // The smallest positive float turns to 0 if anything on the way rounds it or flushes it.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // A whole number must come back as a float, though a database could just as well hold it as an
    // integer.
    store.SetFloat("whole", 3.0f);
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a real number into NULL, so this value needs care to survive.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("bytes", bytes);
    store.SetString(key, "ok");
    store.SetString("ünïcode ключ", "значение");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Changes type within the session, so the row on disk must lose its old integer meaning too.
    store.SetInt("retyped", 4);
    store.SetString("retyped", "four");
  }
  test::LogCapture log;
  PreferenceStore store(file);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().line;
  EXPECT_EQ(store.file(), file);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so isnan is used. The default of 0 makes a lost value fail the
  // check.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.0f)));
  EXPECT_EQ(store.GetString("bytes"), bytes);
  EXPECT_EQ(store.GetString(key), "ok");
  EXPECT_FALSE(store.HasKey("key")) << "the key must keep its bytes after the NUL";
  EXPECT_EQ(store.GetString("ünïcode ключ"), "значение");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("retyped"), "four");
  EXPECT_TRUE(log.lines.empty()) << "every value came back with its own type";
  // Twelve keys were in play if "gone" is counted with a cut-off "key"; only ten may exist, with
  // "retyped" counted once.
  EXPECT_EQ(store.size(), 10u);
}

TEST(PreferenceStoreFile, DeleteAllIsDurable) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  {
    PreferenceStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "2");
    // Called between writes, so the file must keep their order: the clearing removes what came
    // before it and spares "after".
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
    // Goes around the store, whose setters could not produce such rows. The second column is the
    // type: 1 goes with an integer and 3 with a string, while 9 matches none. 4294967296 is 2 to
    // the power 32, which cut to 32 bits would pass for a plain 0.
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
  // Four rows were planted but three are counted, since the string row without text is still
  // readable.
  EXPECT_TRUE(log.Contains("3 unreadable")) << log.lines[0].line;
  EXPECT_EQ(store.GetInt("good"), 1);
  EXPECT_FALSE(store.HasKey("unknown type"));
  EXPECT_FALSE(store.HasKey("too big"));
  EXPECT_FALSE(store.HasKey("int as text"));
  // The default "d" would show if the key had been dropped.
  EXPECT_EQ(store.GetString("no text", "d"), "") << "a NULL text reads as the empty string";
}

// ---- Failed writes -----------------------------------------------------------------------

TEST(PreferenceStoreWrites, AFailedWriteIsLoggedOnceAndTheValueHoldsForTheSession) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  test::LogCapture log;
  // Each refused write waits for the lock up to this limit, so a small one keeps the test quick.
  PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
  store.SetInt("saved", 1);
  ASSERT_TRUE(log.lines.empty());

  RawDatabase other(file);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
  // Opens the run of failures and so gives its name to the one log line; the failed write after it
  // adds none.
  store.SetInt("lost", 2);
  store.SetString("saved", "changed");
  ASSERT_EQ(log.lines.size(), 1u) << "a run of failures logs one line";
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_NE(log.lines[0].line.find("\"lost\""), std::string::npos) << log.lines[0].line;
  EXPECT_EQ(store.GetInt("lost"), 2);
  EXPECT_EQ(store.GetString("saved"), "changed");

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // A success ends the run silently. It does not bring back the writes that failed before it, as
  // the reopened store shows.
  store.SetInt("later", 3);
  EXPECT_EQ(log.lines.size(), 1u);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  // Deleting counts as a write too, so it can fail and log like a setter.
  store.DeleteKey("later");
  EXPECT_EQ(log.lines.size(), 2u) << "a failure after a success starts a new run";
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

  // Opened while the first store is still alive, to compare the file with the session: "saved" is
  // 1 here but "changed" there, and "later" is still 3 because its deletion was refused.
  PreferenceStore reopened(file);
  EXPECT_FALSE(reopened.HasKey("lost"));
  EXPECT_EQ(reopened.GetInt("saved"), 1);
  EXPECT_EQ(reopened.GetInt("later"), 3);
}

// ---- Trace -------------------------------------------------------------------------------

std::vector<nlohmann::json> PrefEvents(const std::filesystem::path& traceFile) {
  // Keeps the preference events in file order. A line that is not valid JSON makes parse throw,
  // which fails the calling test.
  std::vector<nlohmann::json> events;
  std::istringstream lines(ReadBytes(traceFile));
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["ev"] == "pref") events.push_back(event);
  }
  return events;
}

// Closes the trace when its scope ends, even if a fatal assertion leaves the test early, so later
// tests do not go on writing to this file.
struct TraceCloser {
  ~TraceCloser() { engine::trace::Close(); }
};

TEST(PreferenceStoreTrace, EverySuccessfulWriteIsTracedWithItsJsonValue) {
  test::TempFolder folder;
  const auto traceFile = folder / "trace.jsonl";
  const auto file = PreferenceStore::FileIn(folder.path());
  // The store is opened before the trace and outlives it, so only the writes made inside the block
  // can appear.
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
  // Three sets and one deletion come first. DeleteAll then gives one null event for each key still
  // held, sorted by key. "refused" is among them: it never reached the file, but it did live in
  // the session. That makes 4 + 3 = 7 events.
  const std::vector<std::pair<std::string, json>> expected = {
      {"coins", 42},     {"volume", 0.5},      {"name", "say \"hi\""}, {"coins", nullptr},
      {"name", nullptr}, {"refused", nullptr}, {"volume", nullptr}};
  // Read after the block has closed the trace, so the file is complete.
  const auto events = PrefEvents(traceFile);
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i]["key"], expected[i].first) << i;
    EXPECT_EQ(events[i]["value"], expected[i].second) << i;
  }
}

}  // namespace
