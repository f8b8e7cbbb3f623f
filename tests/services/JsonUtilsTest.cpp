/*
 * Checks the JSON layer that turns records, lists and dates into stored text and back. Writing
 * keeps the declared member order and leaves out null members; reading fills gaps with defaults
 * and refuses text that is malformed, too deep or out of range. DeserializeObject throws on bad
 * input, whereas TryDeserializeObject logs a warning and returns nullopt. Dates travel as plain
 * text with whole seconds, through ParseDateTime and FormatDateTime, and a bad date raises
 * std::invalid_argument instead of a JSON library error.
 */
#include "support/LogCapture.h"

#include "services/JsonUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jsontest {

// Declared out of alphabetical order on purpose: the stored form keeps the declared order.
struct Slot {
  int SlotId = 0;
  std::chrono::system_clock::time_point OfflineTime{};
  std::optional<std::string> Label;
  // The default is not zero, so a test can tell a member that kept its default from one that was
  // merely zeroed.
  int Level = 7;
};
// The order of the names in this list matches the struct, and the expected texts below depend on
// it.
QIVO_JSON_TYPE(Slot, SlotId, OfflineTime, Label, Level)

// A type declared with the library's own macro still goes through (with sorted names).
struct LegacyRecord {
  int b = 0;
  int a = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LegacyRecord, b, a)

}  // namespace jsontest

namespace {

using jsontest::Slot;
using Qivo::JsonUtils;

class JsonUtilsTest : public ::testing::Test {
 protected:
  // The build flag is pinned for each test, so results do not depend on how the tests were built.
  // TearDown passes nullopt to drop the override, which would otherwise carry over to later tests
  // in the process.
  void SetUp() override { Qivo::QivoLog::SetDevelopmentBuildForTesting(false); }
  void TearDown() override { Qivo::QivoLog::SetDevelopmentBuildForTesting(std::nullopt); }
};

TEST_F(JsonUtilsTest, IntegerListIsACompactArray) {
  EXPECT_EQ(JsonUtils::SerializeObject(std::vector<int>{1, 2, 3}), "[1,2,3]");
  EXPECT_EQ(JsonUtils::SerializeObject(std::vector<int>{}), "[]");
  EXPECT_EQ(JsonUtils::DeserializeObject<std::vector<int>>("[2,7]"), (std::vector<int>{2, 7}));
}

TEST_F(JsonUtilsTest, RecordKeepsDeclaredOrderAndLeavesOutNullMembers) {
  Slot slot;
  slot.SlotId = 2;
  // A date is set explicitly so that the expected text is fixed. Label stays unset, and its key
  // must be missing from the output altogether, not written as null.
  slot.OfflineTime = JsonUtils::ParseDateTime("2021-06-01 09:30:00");
  EXPECT_EQ(JsonUtils::SerializeObject(slot),
            R"({"SlotId":2,"OfflineTime":"2021-06-01 09:30:00","Level":7})");

  slot.Label = "gold";
  EXPECT_EQ(JsonUtils::SerializeObject(slot),
            R"({"SlotId":2,"OfflineTime":"2021-06-01 09:30:00","Label":"gold","Level":7})");
}

TEST_F(JsonUtilsTest, NullsAreDroppedFromNestedObjectsButKeptInArrays) {
  std::vector<Slot> slots(1);
  slots[0].OfflineTime = JsonUtils::ParseDateTime("2020-01-02 03:04:05");
  EXPECT_EQ(JsonUtils::SerializeObject(slots),
            R"([{"SlotId":0,"OfflineTime":"2020-01-02 03:04:05","Level":7}])");
  // In an array the position carries meaning: dropping the null would shorten the list and shift
  // whatever follows it.
  EXPECT_EQ(JsonUtils::SerializeObject(std::vector<std::optional<int>>{1, std::nullopt}),
            "[1,null]");
}

TEST_F(JsonUtilsTest, RecordRoundTripsWithItsDate) {
  Slot slot;
  slot.SlotId = 4;
  slot.OfflineTime = JsonUtils::ParseDateTime("2024-02-29 23:59:58");
  slot.Label = "x";
  const Slot read = JsonUtils::DeserializeObject<Slot>(JsonUtils::SerializeObject(slot));
  EXPECT_EQ(read.SlotId, 4);
  EXPECT_EQ(read.OfflineTime, slot.OfflineTime);
  EXPECT_EQ(read.Label, std::optional<std::string>("x"));
  EXPECT_EQ(read.Level, 7);
}

// One text covers three situations: SlotId and Label are null, OfflineTime is missing, and Extra
// is a key the record does not have, which is ignored.
TEST_F(JsonUtilsTest, MissingAndNullMembersKeepTheirDefaultsWhenRead) {
  const Slot read =
      JsonUtils::DeserializeObject<Slot>(R"({"SlotId":null,"Label":null,"Level":3,"Extra":1})");
  EXPECT_EQ(read.SlotId, 0);
  EXPECT_EQ(read.Label, std::nullopt);
  EXPECT_EQ(read.Level, 3);
  EXPECT_EQ(read.OfflineTime, std::chrono::system_clock::time_point{});
}

TEST_F(JsonUtilsTest, NoContentOrNullReadsAsTheDefaultValue) {
  EXPECT_TRUE(JsonUtils::DeserializeObject<std::vector<int>>("").empty());
  // The JSON library itself throws a parse error on blank text, so this case has to be caught
  // before the parser sees it.
  EXPECT_TRUE(JsonUtils::DeserializeObject<std::vector<int>>("  \n").empty());
  EXPECT_TRUE(JsonUtils::DeserializeObject<std::vector<int>>("null").empty());
}

// Three failures with three types: cut-off text, an object where a list is expected, and a string
// that is not a date. The last is not a JSON library exception, so a caller that catches only
// those would miss it.
TEST_F(JsonUtilsTest, ParseAndTypeErrorsReachTheCaller) {
  EXPECT_THROW(JsonUtils::DeserializeObject<std::vector<int>>("[1,"), nlohmann::json::parse_error);
  EXPECT_THROW(JsonUtils::DeserializeObject<std::vector<int>>(R"({"a":1})"),
               nlohmann::json::type_error);
  EXPECT_THROW(JsonUtils::DeserializeObject<Slot>(R"({"OfflineTime":"yesterday"})"),
               std::invalid_argument);
}

TEST_F(JsonUtilsTest, TryDeserializeLogsOneWarningAndGivesNothingOnBadInput) {
  test::LogCapture capture;
  EXPECT_EQ(JsonUtils::TryDeserializeObject<std::vector<int>>("[1,"), std::nullopt);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_EQ(capture.lines[0].tag, "JsonUtils");

  // The first call's warning is cleared so that the check below sees only what the successful call
  // logs.
  capture.lines.clear();
  EXPECT_EQ(JsonUtils::TryDeserializeObject<std::vector<int>>("[5]"), std::vector<int>{5});
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(JsonUtilsTest, AStoredValueNestedTooDeepIsRefusedBeforeItIsWalked) {
  // A shop list this deep used to overflow the stack while its null members were stripped.
  const std::string deep = std::string(58000, '[') + std::string(58000, ']');
  test::LogCapture capture;
  // The refusal must arrive as an ordinary warning and nullopt, like other bad input.
  EXPECT_EQ(JsonUtils::TryDeserializeObject<std::vector<int>>(deep), std::nullopt);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].message.find("nested deeper than 64 levels"), std::string::npos)
      << capture.lines[0].message;
  // As deep as allowed still reads (as the wrong type here, which is a type error).
  const std::string allowed = std::string(64, '[') + std::string(64, ']');
  EXPECT_THROW(JsonUtils::DeserializeObject<std::vector<int>>(allowed), nlohmann::json::type_error);
}

TEST_F(JsonUtilsTest, NumbersNoStoredTypeCanTakeAreRefused) {
  struct Case {
    const char* text;
    // nullopt here means the text must be refused.
    std::optional<std::vector<int>> read;
  };
  // The first row holds the exact limits of a 32-bit int, which must pass. -2147483649.5 is
  // refused because even with its fraction dropped it lies one below the minimum, and 3e9 is above
  // the maximum of about 2.1e9.
  const Case cases[] = {
      {"[2147483647,-2147483648]", std::vector<int>{2147483647, -2147483648}},
      {"[7.5]", std::vector<int>{7}},  // within range a fraction is dropped, as before
      {"[1e20]", std::nullopt},        // converting it to an int would be undefined
      {"[-2147483649.5]", std::nullopt},
      {"[3e9]", std::nullopt},
  };
  test::LogCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonUtils::TryDeserializeObject<std::vector<int>>(c.text), c.read);
  }
}

TEST_F(JsonUtilsTest, ADateBeyondTheClocksRangeIsRefused) {
  // Found by fuzzing: the year 1010 overflowed the conversion to the clock's nanoseconds.
  EXPECT_THROW(JsonUtils::DeserializeObject<Slot>(R"({"OfflineTime":"1010-06-01 09:30:00"})"),
               std::invalid_argument);
  // A signed 64-bit count of nanoseconds reaches about 292 years either side of 1970, so roughly
  // 1677 to 2262. The year 9999 falls outside that, while 2200 still fits.
  EXPECT_THROW(JsonUtils::ParseDateTime("9999-12-31 23:59:59"), std::invalid_argument);
  EXPECT_NO_THROW(JsonUtils::ParseDateTime("2200-01-01 00:00:00"));
}

TEST_F(JsonUtilsTest, TypesDeclaredForThePlainFlavourStillWork) {
  // The member b is declared and set first, yet a comes first in the text, because this macro goes
  // through the library's plain json type, which sorts its keys.
  const std::string text = JsonUtils::SerializeObject(jsontest::LegacyRecord{.b = 2, .a = 1});
  EXPECT_EQ(text, R"({"a":1,"b":2})");
  const auto read = JsonUtils::DeserializeObject<jsontest::LegacyRecord>(text);
  EXPECT_EQ(read.a, 1);
  EXPECT_EQ(read.b, 2);
}

class JsonUtilsDateTest : public ::testing::TestWithParam<const char*> {};

// Only text is compared with text, so no instant is written down that would hold in just one time
// zone.
TEST_P(JsonUtilsDateTest, LocalDateTextRoundTrips) {
  const std::string text = GetParam();
  EXPECT_EQ(JsonUtils::FormatDateTime(JsonUtils::ParseDateTime(text)), text);
}

// The dates include the last second of a year and a leap day.
INSTANTIATE_TEST_SUITE_P(JsonUtils, JsonUtilsDateTest,
                         ::testing::Values("2021-06-01 09:30:00", "1999-12-31 23:59:59",
                                           "2024-02-29 00:00:00", "2030-01-01 12:00:01"));

class JsonUtilsBadDateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(JsonUtilsBadDateTest, OtherShapesAreRejected) {
  EXPECT_THROW(JsonUtils::ParseDateTime(GetParam()), std::invalid_argument);
}

// Some entries have the wrong shape, such as a T separator, unpadded numbers, missing seconds or a
// trailing Z. Others have the right shape but name a moment that does not exist, such as 30
// February, month 13, hour 24 or minute 60.
INSTANTIATE_TEST_SUITE_P(JsonUtils, JsonUtilsBadDateTest,
                         ::testing::Values("", "2021-06-01T09:30:00", "2021-6-1 09:30:00",
                                           "2021-06-01 09:30", "2021-06-01 09:30:00Z",
                                           "2021-02-30 10:00:00", "2021-13-01 10:00:00",
                                           "2021-06-01 24:00:00", "2021-06-01 10:60:00"));

TEST_F(JsonUtilsTest, FormatDropsFractionsOfASecond) {
  const auto whole = JsonUtils::ParseDateTime("2021-06-01 09:30:00");
  // With 999 ms added, rounding to the nearest second would give 09:30:01, so the unchanged text
  // shows that the fraction is cut off.
  EXPECT_EQ(JsonUtils::FormatDateTime(whole + std::chrono::milliseconds(999)),
            "2021-06-01 09:30:00");
}

}  // namespace
