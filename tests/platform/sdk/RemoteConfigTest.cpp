// The remote configuration file's values: what a hostile or mistyped file gives.

#include "platform/sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RemoteConfigParseTest, ValuesNestedBeyondAnyConfigurationAreRefusedUnparsed) {
  engine::RemoteConfig::Values values;
  std::string why;
  // The object is level 1 and takes 12 characters up to the first bracket. The 63rd bracket
  // reaches level 64 at column 75, so the 64th, at column 76, is the one refused.
  const std::string deep =
      R"({"fs_conds":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(engine::RemoteConfig::Parse(deep, values, why));
  EXPECT_EQ(why, "it is nested deeper than 64 levels at line 1, column 76");
  EXPECT_TRUE(values.empty());
}

TEST(RemoteConfigParseTest, TextsAndNumbersAreValuesAndAnythingElseIsRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* why;
  };
  // 1e309 is beyond the largest double, about 1.8e308, so it is refused as invalid JSON although
  // its spelling is a number. A wrong type is reported with its key, and success leaves the reason
  // empty.
  const Case cases[] = {
      {R"({"delay_next": 1.5, "fs_conds": "20;40;2"})", true, ""},
      {R"({"delay_next": 1e309})", false, "it is not valid JSON"},
      {R"({"fs_conds": [30, 30, 2]})", false, "the value of \"fs_conds\" is not a text"},
      {R"(["fs_conds"])", false, "it is not a JSON object of key to text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::RemoteConfig::Values values;
    std::string why;
    EXPECT_EQ(engine::RemoteConfig::Parse(c.text, values, why), c.ok);
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
