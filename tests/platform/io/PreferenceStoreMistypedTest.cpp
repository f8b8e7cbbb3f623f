// A key read as another type than it holds: one warning naming it, the value when it converts
// without loss, else the default; and the row the game could not read is kept as
// KEY.unreadable before anything replaces it.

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
#include <variant>

namespace {

using engine::PreferenceStore;
using engine::PreferenceStoreConfig;
using Stored = std::variant<int, float, std::string>;
using Read = std::variant<int, float, std::string>;  // the type asked for, with its default

// The alternative held picks the setter, and so the type of the stored row; exactly one of the
// three branches runs.
void Put(PreferenceStore& store, const std::string& key, const Stored& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Reads `key` as the type of `asked`, with `asked` as the default.
Read Get(const PreferenceStore& store, const std::string& key, const Read& asked) {
  // The result carries the type of the read, so comparing it with an expected variant checks the
  // type as well as the value.
  if (const int* i = std::get_if<int>(&asked)) return store.GetInt(key, *i);
  if (const float* f = std::get_if<float>(&asked)) return store.GetFloat(key, *f);
  return store.GetString(key, std::get<std::string>(asked));
}

struct MistypedCase {
  const char* name;
  Stored stored;
  Read asked;     // its type is the read's, its value the default
  Read expected;  // the converted value, or the default when none converts
};

void PrintTo(const MistypedCase& c, std::ostream* os) {
  *os << c.name;
}

// Used only as a stored value: NaN differs from itself, so it could not serve as an expected
// result.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The defaults differ from every convertible value, so a conversion cannot be mistaken for a
// fallback. The limits are tight where it matters: 2147483648 is one above the largest int, and
// 16777217 is 2^24 + 1, the first positive whole number a float cannot hold. 1e39 lies beyond the
// largest float, about 3.4e38. The fractions 7.5 and 0.75 are exact in binary, so plain equality
// works.
const MistypedCase kCases[] = {
    {"IntFromText", std::string("7"), -1, 7},
    {"IntFromNegativeText", std::string("-12"), -1, -12},
    {"IntFromWholeFloat", 7.0f, -1, 7},
    {"IntNotFromFraction", 7.5f, -1, -1},
    {"IntNotFromWords", std::string("abc"), -1, -1},
    {"IntNotFromDecimalText", std::string("7.5"), -1, -1},
    {"IntNotFromPaddedText", std::string(" 7"), -1, -1},
    {"IntNotFromEmptyText", std::string(""), -1, -1},
    {"IntNotFromTextBeyondRange", std::string("2147483648"), -1, -1},
    {"IntNotFromFloatBeyondRange", 3e9f, -1, -1},
    {"IntNotFromNaN", kNaN, -1, -1},
    {"FloatFromInt", 7, -1.0f, 7.0f},
    {"FloatFromText", std::string("7.5"), -1.0f, 7.5f},
    {"FloatNotFromIntItCannotHold", 16777217, -1.0f, -1.0f},
    {"FloatNotFromInfinityText", std::string("inf"), -1.0f, -1.0f},
    {"FloatNotFromTextBeyondRange", std::string("1e39"), -1.0f, -1.0f},
    {"FloatNotFromWords", std::string("abc"), -1.0f, -1.0f},
    {"TextFromInt", 42, std::string("d"), std::string("42")},
    {"TextFromFloat", 0.75f, std::string("d"), std::string("0.75")},
    {"TextNotFromNaN", kNaN, std::string("d"), std::string("d")},
};

class PreferenceStoreMistyped : public ::testing::TestWithParam<MistypedCase> {};

TEST_P(PreferenceStoreMistyped, ReadsTheLosslessValueOrTheDefaultWithOneWarningNamingTheKey) {
  const MistypedCase& c = GetParam();
  auto store = PreferenceStore::OpenInMemory();
  Put(*store, "GAME_LEVEL", c.stored);
  // Capturing starts after the row is stored, so the count covers the reads alone.
  test::LogCapture log;
  EXPECT_EQ(Get(*store, "GAME_LEVEL", c.asked), c.expected);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_TRUE(log.Contains("\"GAME_LEVEL\"")) << log.lines[0].line;
  // The second read is silent but must still convert or fall back just as the first did.
  EXPECT_EQ(Get(*store, "GAME_LEVEL", c.asked), c.expected);
  EXPECT_EQ(log.lines.size(), 1u) << "a key read every frame warns once";
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreMistyped, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Keeping what could not be read ----------------------------------------------------------

class PreferenceStoreUnreadable : public ::testing::Test {
 protected:
  void SetUp() override { file = PreferenceStore::FileIn(folder.path()); }
  test::TempFolder folder;
  std::filesystem::path file;
};

// The launch the issue was about: a stored level that reads as nothing, then the start-up
// write-back of the default.
TEST_F(PreferenceStoreUnreadable, TheStartUpWriteBackKeepsTheOldRowFirst) {
  // Neither value can become an int without loss: one has a fraction, the other is not a number.
  for (const Stored& bad : {Stored(7.5f), Stored(std::string("abc"))}) {
    SCOPED_TRACE(std::holds_alternative<float>(bad) ? "float" : "text");
    // Otherwise the second round would find the first round's copy under GAME_LEVEL.unreadable and
    // have to use another name.
    std::filesystem::remove_all(folder.path() / PreferenceStore::kFileName);
    { Put(*std::make_unique<PreferenceStore>(file), "GAME_LEVEL", bad); }
    {
      PreferenceStore store(file);
      test::LogCapture log;
      // This failed read is what the following write depends on: it gives the default that is
      // written back, and its warning names the key the old row will be kept under.
      const int level = store.GetInt("GAME_LEVEL", 0);
      EXPECT_EQ(level, 0);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(log.Contains("\"GAME_LEVEL.unreadable\"")) << log.lines[0].line;
      store.SetInt("GAME_LEVEL", level);
      store.SetInt("GAME_LEVEL", 1);  // a later write has nothing left to keep
      EXPECT_EQ(log.lines.size(), 1u);
    }
    test::LogCapture log;
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("GAME_LEVEL", -1), 1);
    if (const float* f = std::get_if<float>(&bad))
      EXPECT_EQ(reopened.GetFloat("GAME_LEVEL.unreadable"), *f);
    else
      EXPECT_EQ(reopened.GetString("GAME_LEVEL.unreadable"), std::get<std::string>(bad));
    // A second copy would mean that the later write of 1 had wrongly preserved the 0 before it.
    EXPECT_FALSE(reopened.HasKey("GAME_LEVEL.unreadable.2"));
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST_F(PreferenceStoreUnreadable, ALosslessReadKeepsNothing) {
  { PreferenceStore(file).SetString("GAME_LEVEL", "7"); }
  {
    PreferenceStore store(file);
    test::LogCapture log;
    // The read runs first and turns the text "7" into 7, so the write replaces the text with an
    // equal int.
    store.SetInt("GAME_LEVEL", store.GetInt("GAME_LEVEL"));
  }
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("GAME_LEVEL"), 7);
  EXPECT_EQ(reopened.size(), 1u) << "nothing was lost, so nothing is kept";
}

TEST_F(PreferenceStoreUnreadable, ATakenNameIsNotOverwritten) {
  {
    PreferenceStore store(file);
    store.SetString("GAME_LEVEL.unreadable", "an older one");
    store.SetFloat("GAME_LEVEL", 7.5f);
    test::LogCapture log;
    // The result is dropped on purpose; the call is here so that an unreadable read precedes the
    // delete.
    store.GetInt("GAME_LEVEL");
    store.DeleteKey("GAME_LEVEL");  // a delete replaces the row too
  }
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetString("GAME_LEVEL.unreadable"), "an older one");
  // With the plain name taken, the copy moves on to the suffix .2, and both old values survive.
  EXPECT_EQ(reopened.GetFloat("GAME_LEVEL.unreadable.2"), 7.5f);
  EXPECT_FALSE(reopened.HasKey("GAME_LEVEL"));
}

TEST_F(PreferenceStoreUnreadable, ARowThatMadeNoSenseAtLoadIsKeptAsItWas) {
  { PreferenceStore(file).SetInt("good", 1); }
  {
    test::RawDatabase db(file);
    // Raw SQL is needed because SetInt takes an int and could never put a text into ivalue.
    ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES('GAME_GEM', 1, 'seven', NULL, NULL)"), SQLITE_OK);
  }
  {
    test::LogCapture log;
    PreferenceStore store(file);
    // The warning comes from opening the store, before any key is read.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("\"GAME_GEM\"")) << log.lines[0].line;
    EXPECT_EQ(store.GetInt("GAME_GEM"), 0);
    store.SetInt("GAME_GEM", 0);
  }
  test::RawDatabase db(file);
  // The copy is checked with SQL because the odd column content itself must survive, not a value
  // converted by the store.
  EXPECT_EQ(db.Text("SELECT ivalue FROM prefs WHERE key = 'GAME_GEM.unreadable'"), "seven");
  EXPECT_EQ(db.Text("SELECT ivalue FROM prefs WHERE key = 'GAME_GEM'"), "0");
}

TEST_F(PreferenceStoreUnreadable, WhenTheCopyFailsTheRowStaysAsItWas) {
  { PreferenceStore(file).SetFloat("GAME_LEVEL", 7.5f); }
  {
    // The short timeout lets the blocked write below give up after about 10 ms instead of holding
    // up the test.
    PreferenceStore store(PreferenceStoreConfig{.file = file, .busyTimeoutMs = 10});
    test::LogCapture log;
    store.GetInt("GAME_LEVEL");
    test::RawDatabase other(file);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store can still read but neither
    // its copy nor its write can go through.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store.SetInt("GAME_LEVEL", 0);
    EXPECT_EQ(store.GetInt("GAME_LEVEL"), 0) << "the write holds for the session";
    // The first line is the warning from the read, the second the error from the failed write.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].severity, engine::LogSeverity::Error);
    other.Exec("COMMIT");
  }
  PreferenceStore reopened(file);
  // Had the 0 been written without its copy, the 7.5 would be lost for good; the file keeps the
  // old row instead, and the 0 lasted only for that session.
  EXPECT_EQ(reopened.GetFloat("GAME_LEVEL"), 7.5f);
  EXPECT_FALSE(reopened.HasKey("GAME_LEVEL.unreadable"));
}

TEST_F(PreferenceStoreUnreadable, TheCopyIsTracedBeforeTheWrite) {
  const auto traceFile = folder / "trace.jsonl";
  { PreferenceStore(file).SetFloat("GAME_LEVEL", 7.5f); }
  {
    PreferenceStore store(file);
    test::LogCapture log;
    // Tracing starts after the 7.5 was stored, so that setup write does not appear among the
    // events.
    ASSERT_TRUE(engine::trace::Open(traceFile.string()));
    // The read of 7.5 as an int falls back to 0, and writing that 0 first copies the old row,
    // which makes two pref events from one call.
    store.SetInt("GAME_LEVEL", store.GetInt("GAME_LEVEL"));
    engine::trace::Close();
  }
  std::vector<std::pair<std::string, nlohmann::json>> prefs;
  std::istringstream lines(test::ReadBytes(traceFile));
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event["ev"] == "pref") prefs.emplace_back(event["key"], event["value"]);
  }
  // Comparing vectors checks the order too: the copy must come before the value that replaces the
  // row.
  const std::vector<std::pair<std::string, nlohmann::json>> expected = {
      {"GAME_LEVEL.unreadable", 7.5}, {"GAME_LEVEL", 0}};
  EXPECT_EQ(prefs, expected);
}

}  // namespace
