/*
 * Checks where the SDK keys come from and what is logged about them. Secrets::Load reads the key
 * file of a folder, or creates a template if there is none, and Get prefers an environment
 * variable over the file's value. SecretsTest loads from a temporary folder directly, while
 * CurrentSecretsTest goes through the world's data folder and the copy that Secrets::Current
 * keeps. Several tests set the file's mode before loading, because a file that others can read
 * adds a warning to the captured log.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/Secrets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

using engine::SecretId;
using engine::Secrets;

constexpr const char* kTenjinVariable = "KNIFE_TENJIN_API_KEY";

class SecretsTest : public ::testing::Test {
 protected:
  // No secret of the machine running the tests leaks in.
  test::ScopedEnv tenjin{kTenjinVariable, std::nullopt};
  test::ScopedEnv androidKey{"KNIFE_GAMEANALYTICS_ANDROID_KEY", std::nullopt};
  test::ScopedEnv androidSecret{"KNIFE_GAMEANALYTICS_ANDROID_SECRET", std::nullopt};
  test::ScopedEnv iosKey{"KNIFE_GAMEANALYTICS_IOS_KEY", std::nullopt};
  test::ScopedEnv iosSecret{"KNIFE_GAMEANALYTICS_IOS_SECRET", std::nullopt};
  test::TempFolder temp;
  test::LogCapture log;

  // The path that Load reads and creates when it is given the temporary folder.
  std::filesystem::path file() const { return temp / Secrets::kFileName; }
};

TEST_F(SecretsTest, AnAbsentFileIsCreatedPrivateAsAnEmptyTemplate) {
  const Secrets secrets = Secrets::Load(temp.path());

  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions: read and write for the
  // owner, nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const nlohmann::json written = nlohmann::json::parse(test::ReadText(file()));
  const nlohmann::json expected = {{"GameAnalyticsAndroidKey", ""},
                                   {"GameAnalyticsAndroidSecret", ""},
                                   {"GameAnalyticsIOSKey", ""},
                                   {"GameAnalyticsIOSSecret", ""},
                                   {"TenjinApiKey", ""}};
  EXPECT_EQ(written, expected);
  // A template that was just created holds no usable key, so its members count as missing.
  EXPECT_FALSE(secrets.Has(SecretId::TenjinApiKey));
  EXPECT_STREQ(secrets.State(SecretId::GameAnalyticsAndroidKey), "missing");
}

TEST_F(SecretsTest, AnExistingFileIsNeverReplaced) {
  temp.Write(Secrets::kFileName, R"({"TenjinApiKey":"FROMFILE"})");
  ::chmod(file().c_str(), 0600);
  EXPECT_EQ(Secrets::Load(temp.path()).Get(SecretId::TenjinApiKey), "FROMFILE");
  // Compared as text rather than as parsed JSON, so even a rewrite with the same meaning would
  // fail.
  EXPECT_EQ(test::ReadText(file()), R"({"TenjinApiKey":"FROMFILE"})");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SecretsTest, TheEnvironmentBeatsTheFileUnlessItIsEmpty) {
  temp.Write(Secrets::kFileName, R"({"TenjinApiKey":"FROMFILE","GameAnalyticsIOSKey":"IOSFILE"})");
  ::chmod(file().c_str(), 0600);
  // Loaded once, before the variable changes below, so the cases show that Get looks at the
  // environment on each call.
  const Secrets secrets = Secrets::Load(temp.path());
  struct Case {
    std::optional<std::string> environment;
    std::string expected;
  };
  const Case cases[] = {{"FROMENV", "FROMENV"}, {"", "FROMFILE"}, {std::nullopt, "FROMFILE"}};
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so a case does not see the variable of the one before.
    test::ScopedEnv env(kTenjinVariable, c.environment);
    EXPECT_EQ(secrets.Get(SecretId::TenjinApiKey), c.expected) << c.environment.value_or("unset");
  }
  // Each key reads its own variable and member.
  test::ScopedEnv env(kTenjinVariable, "FROMENV");
  EXPECT_EQ(secrets.Get(SecretId::GameAnalyticsIOSKey), "IOSFILE");
  // Neither the file nor the environment has this key, and Get answers with an empty text.
  EXPECT_EQ(secrets.Get(SecretId::GameAnalyticsAndroidKey), "");
}

TEST_F(SecretsTest, AFileOthersCanReadIsUsedWithOneWarning) {
  temp.Write(Secrets::kFileName, R"({"GameAnalyticsAndroidSecret":"S3CR3T-VALUE"})");
  ::chmod(file().c_str(), 0644);
  const Secrets secrets = Secrets::Load(temp.path());
  EXPECT_EQ(secrets.Get(SecretId::GameAnalyticsAndroidSecret), "S3CR3T-VALUE");
  // Mode 0644 lets the group and others read the file. The value is still used, and the warning
  // names the remedy without the value.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_NE(log.lines[0].message.find("chmod 600"), std::string::npos);
  EXPECT_FALSE(log.Contains("S3CR3T-VALUE"));
}

TEST_F(SecretsTest, BadFilesNeverQuoteTheirContents) {
  struct Case {
    const char* name;
    const char* text;
    engine::LogSeverity severity;
    const char* fragment;
  };
  // The marker sits in a different place each time: in a cut-off value, in an array, in a member
  // name and in a value of the wrong type. A file that is no JSON object is an error; a single bad
  // member is a warning.
  const Case cases[] = {
      {"broken JSON", R"({"TenjinApiKey":"S3CR3T-VALUE)", engine::LogSeverity::Error,
       "not a JSON object"},
      {"not an object", R"(["S3CR3T-VALUE"])", engine::LogSeverity::Error, "not a JSON object"},
      {"unknown member", R"({"S3CR3T-VALUE":""})", engine::LogSeverity::Warning, "not key names"},
      {"not a text", R"({"TenjinApiKey":["S3CR3T-VALUE"]})", engine::LogSeverity::Warning,
       "TenjinApiKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    temp.Write(Secrets::kFileName, c.text);
    ::chmod(file().c_str(), 0600);
    const Secrets secrets = Secrets::Load(temp.path());
    EXPECT_FALSE(secrets.Has(SecretId::TenjinApiKey));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, c.severity);
    EXPECT_NE(log.lines[0].message.find(c.fragment), std::string::npos) << log.lines[0].message;
    // Searches for the start of the marker only, so a message that quotes part of the value is
    // caught too.
    EXPECT_FALSE(log.Contains("S3CR3T"));
  }
}

TEST_F(SecretsTest, WithoutADataFolderOnlyTheEnvironmentCounts) {
  test::ScopedEnv env(kTenjinVariable, "FROMENV");
  // An empty path stands for having no data folder: no file is involved and nothing is logged.
  const Secrets secrets = Secrets::Load({});
  EXPECT_EQ(secrets.Get(SecretId::TenjinApiKey), "FROMENV");
  EXPECT_FALSE(secrets.Has(SecretId::GameAnalyticsAndroidKey));
  EXPECT_TRUE(log.lines.empty());
}

class CurrentSecretsTest : public test::EngineTest {
 protected:
  test::ScopedEnv tenjin{kTenjinVariable, std::nullopt};
  test::TempFolder temp;
  test::LogCapture log;
};

TEST_F(CurrentSecretsTest, ReadsTheWorldsDataFolderOnce) {
  temp.Write(Secrets::kFileName, R"({"TenjinApiKey":"FIRST"})");
  ::chmod((temp / Secrets::kFileName).c_str(), 0600);
  // Must be set before the first call of Current, which is the one that reads the file.
  world.app().dataPath = temp.path().string();
  EXPECT_EQ(Secrets::Current().Get(SecretId::TenjinApiKey), "FIRST");
  // A running game keeps what it read; only the environment is looked at again.
  temp.Write(Secrets::kFileName, R"({"TenjinApiKey":"SECOND"})");
  EXPECT_EQ(Secrets::Current().Get(SecretId::TenjinApiKey), "FIRST");
  test::ScopedEnv env(kTenjinVariable, "FROMENV");
  EXPECT_EQ(Secrets::Current().Get(SecretId::TenjinApiKey), "FROMENV");
}

}  // namespace
