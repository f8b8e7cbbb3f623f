/*
 * Checks how the game settings are read from JSON, both from the packaged file and from text given
 * directly. The outcome has three levels: absent fields take their defaults silently, a malformed
 * field keeps its default with one warning, and a file or text that cannot be used gives no
 * settings and one error. The packaged tests redirect the process-wide resource root through a
 * small fixture that restores it. A LogCapture created before the load records the lines that tell
 * these outcomes apart.
 */
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/io/Resources.h"
#include "services/QivoGameConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Qivo::DevelopmentMode;
using Qivo::QivoGameConfig;

// Points the packaged resources at a folder for one test and puts the old root back.
class ResourcesRootTest : public ::testing::Test {
 protected:
  // Takes effect for the whole process, so tests call it before LoadPackaged and leave the
  // restoring to TearDown.
  void SetRoot(const std::filesystem::path& root) { engine::Resources::SetRoot(root); }
  void TearDown() override { engine::Resources::SetRoot(previous_); }

 private:
  // Initialised during construction, before a test can call SetRoot, so it holds the root that was
  // in use beforehand.
  std::filesystem::path previous_ = engine::Resources::Root();
};

using QivoGameConfigPackagedTest = ResourcesRootTest;

// Guards the file that ships. RELEASE differs from the built-in default DEVELOPMENT, so that check
// also proves the file was read and not replaced by defaults.
TEST_F(QivoGameConfigPackagedTest, ShippedSettingsAreReleaseWithEveryFeatureOffAndNoKeys) {
  SetRoot(KNIFE_SOURCE_ASSETS);
  test::LogCapture log;
  const std::optional<QivoGameConfig> config = QivoGameConfig::LoadPackaged();
  ASSERT_TRUE(config.has_value());
  // The streamed text is evaluated only on failure, when there is at least one line, so front()
  // has an element to return.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().line;  // no field of ours is malformed

  EXPECT_EQ(config->DevMode, DevelopmentMode::RELEASE);
  EXPECT_FALSE(config->EnableChestTreasure);
  EXPECT_FALSE(config->EnableShopOffer);
  EXPECT_FALSE(config->EnableOneTimeOffer);
  EXPECT_FALSE(config->EnableCrossPromo);
  EXPECT_FALSE(config->EnableAppRater);
  // Secrets never ship in the assets.
  EXPECT_EQ(config->GameAnalyticsAndroidKey, "");
  EXPECT_EQ(config->GameAnalyticsAndroidSecret, "");
  EXPECT_EQ(config->GameAnalyticsIOSKey, "");
  EXPECT_EQ(config->GameAnalyticsIOSSecret, "");
  EXPECT_EQ(config->AppRaterDelayAfterLaunchInSeconds, 60);
  EXPECT_EQ(config->AppRaterPostponeCooldownInSeconds, 86400);
  EXPECT_EQ(config->AppRaterMinimumNumberOfGamesPlayed, 5);
}

// A missing file must give no settings at all, not a set of defaults, so the caller can tell the
// two apart.
TEST_F(QivoGameConfigPackagedTest, MissingFileIsOneErrorLineNamingIt) {
  test::TempFolder empty;
  SetRoot(empty.path());
  test::LogCapture log;
  EXPECT_FALSE(QivoGameConfig::LoadPackaged().has_value());
  // A fatal check, because the lines below index the first entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_NE(log.lines[0].message.find((empty / "QivoSettings.json").string()), std::string::npos)
      << log.lines[0].message;
}

TEST_F(QivoGameConfigPackagedTest, UnreadableFileIsOneErrorLineNamingIt) {
  test::TempFolder folder;
  // The object is cut off after the comma, so the parser fails even though the one field in it is
  // well formed.
  const auto file = folder.Write("QivoSettings.json", "{\"DevMode\": \"RELEASE\",");
  SetRoot(folder.path());
  test::LogCapture log;
  EXPECT_FALSE(QivoGameConfig::LoadPackaged().has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_NE(log.lines[0].message.find(file.string()), std::string::npos) << log.lines[0].message;
}

// An absent field is not an error, so nothing is logged. The default mode is DEVELOPMENT, and a
// file has to name RELEASE to get it.
TEST(QivoGameConfigTest, EmptyObjectGivesTheDefaults) {
  test::LogCapture log;
  const auto config = QivoGameConfig::FromJson("{}", "test");
  ASSERT_TRUE(config.has_value());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(config->DevMode, DevelopmentMode::DEVELOPMENT);
  EXPECT_EQ(config->AppRaterDelayAfterLaunchInSeconds, 60);
  EXPECT_EQ(config->AppRaterPostponeCooldownInSeconds, 86400);
  EXPECT_EQ(config->AppRaterMinimumNumberOfGamesPlayed, 5);
  EXPECT_FALSE(config->EnableAppRater);
  EXPECT_EQ(config->IronSourceAndroidAppKey, "");
}

// DevMode is accepted as a number here, with 1 meaning RELEASE. The unknown key SomethingNew is
// skipped without a warning, and nested groups may be given in part.
TEST(QivoGameConfigTest, StoredValuesReplaceTheDefaults) {
  test::LogCapture log;
  const auto config = QivoGameConfig::FromJson(R"({
      "DevMode": 1, "EnableAppRater": true, "AppRaterDelayAfterLaunchInSeconds": 5,
      "IronSourceAndroidAppKey": "abc", "Build": 7,
      "Mopub": {"AndroidAdUnits": {"BannerAdUnit": "b"}, "TapjoySdkKey": {"ios": "t"}},
      "SomethingNew": 3})",
                                               "test");
  ASSERT_TRUE(config.has_value());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(config->DevMode, DevelopmentMode::RELEASE);
  EXPECT_TRUE(config->EnableAppRater);
  EXPECT_EQ(config->AppRaterDelayAfterLaunchInSeconds, 5);
  // Not in the text above, so it keeps its default although its neighbour was replaced.
  EXPECT_EQ(config->AppRaterPostponeCooldownInSeconds, 86400);
  EXPECT_EQ(config->IronSourceAndroidAppKey, "abc");
  EXPECT_EQ(config->Build, 7);
  EXPECT_EQ(config->Mopub.AndroidAdUnits.BannerAdUnit, "b");
  EXPECT_EQ(config->Mopub.TapjoySdkKey.ios, "t");
}

// The json member is a bare "key": value pair without braces, which the test places inside an
// object. For nested values, field is the dotted path from the top.
struct MalformedCase {
  const char* json;
  const char* field;  // as the warning must name it
};
std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
  return out << c.json;
}

class QivoGameConfigMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// One bad value costs its own default and one warning naming it; the fields around it still load.
TEST_P(QivoGameConfigMalformedTest, KeepsTheDefaultWithAWarningNamingTheField) {
  const MalformedCase& c = GetParam();
  test::LogCapture log;
  // For the DevMode row with 2 this builds {"Build": 9, "DevMode": 2}. Build is the well-formed
  // neighbour that must still load.
  const std::string json = std::string("{\"Build\": 9, ") + c.json + "}";
  const auto config = QivoGameConfig::FromJson(json, "test");
  ASSERT_TRUE(config.has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  // The quotes are part of the search, so "Mopub" is not satisfied by a warning about
  // "Mopub.iOSAdUnits.BannerAdUnit".
  EXPECT_NE(log.lines[0].message.find(std::string("\"") + c.field + "\""), std::string::npos)
      << log.lines[0].message;
  EXPECT_EQ(config->Build, 9);

  // A default-constructed object supplies the expected values, so the test follows if a default
  // changes. The comparisons cover the fields that the rows below damage.
  const QivoGameConfig defaults;
  EXPECT_EQ(config->DevMode, defaults.DevMode);
  EXPECT_EQ(config->EnableAppRater, defaults.EnableAppRater);
  EXPECT_EQ(config->AppRaterDelayAfterLaunchInSeconds, defaults.AppRaterDelayAfterLaunchInSeconds);
  EXPECT_EQ(config->AppRaterPostponeCooldownInSeconds, defaults.AppRaterPostponeCooldownInSeconds);
  EXPECT_EQ(config->ItuneAppId, defaults.ItuneAppId);
  EXPECT_EQ(config->Mopub.iOSAdUnits.BannerAdUnit, defaults.Mopub.iOSAdUnits.BannerAdUnit);
}

// Values are not converted: 1 is no boolean, 1.5 and "60" are no integers. 99999999999 is above
// 2147483647, the largest 32-bit int, and DevMode 2 is one past RELEASE. An array in place of the
// Mopub object is reported under the group's own name.
INSTANTIATE_TEST_SUITE_P(
    Fields, QivoGameConfigMalformedTest,
    ::testing::Values(MalformedCase{R"("EnableAppRater": "yes")", "EnableAppRater"},
                      MalformedCase{R"("EnableAppRater": 1)", "EnableAppRater"},
                      MalformedCase{R"("AppRaterDelayAfterLaunchInSeconds": 1.5)",
                                    "AppRaterDelayAfterLaunchInSeconds"},
                      MalformedCase{R"("AppRaterDelayAfterLaunchInSeconds": "60")",
                                    "AppRaterDelayAfterLaunchInSeconds"},
                      MalformedCase{R"("AppRaterPostponeCooldownInSeconds": 99999999999)",
                                    "AppRaterPostponeCooldownInSeconds"},
                      MalformedCase{R"("DevMode": "BETA")", "DevMode"},
                      MalformedCase{R"("DevMode": 2)", "DevMode"},
                      MalformedCase{R"("ItuneAppId": 42)", "ItuneAppId"},
                      MalformedCase{R"("Mopub": [])", "Mopub"},
                      MalformedCase{R"("Mopub": {"iOSAdUnits": {"BannerAdUnit": false}})",
                                    "Mopub.iOSAdUnits.BannerAdUnit"}));

// The array and the quoted string are valid JSON, so a successful parse is not enough: the top
// level has to be an object. The second argument is a description that must turn up in the error.
TEST(QivoGameConfigTest, TextThatIsNotAnObjectIsOneErrorAndNoSettings) {
  for (const char* text : {"", "[1, 2]", "{\"DevMode\": ", "\"RELEASE\""}) {
    // Created anew for each text, so the count of one line applies to that text alone.
    test::LogCapture log;
    EXPECT_FALSE(QivoGameConfig::FromJson(text, "the settings file x.json").has_value()) << text;
    ASSERT_EQ(log.lines.size(), 1u) << text;
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
    EXPECT_NE(log.lines[0].message.find("x.json"), std::string::npos);
  }
}

// The development and release calls each start from the opposite mode, so an override that did
// nothing would be noticed.
TEST(QivoGameConfigTest, DevModeFlagOverridesTheSettings) {
  QivoGameConfig config;
  config.DevMode = DevelopmentMode::RELEASE;
  config.ApplyDevModeOverride("");
  EXPECT_EQ(config.DevMode, DevelopmentMode::RELEASE);
  config.ApplyDevModeOverride("development");
  EXPECT_EQ(config.DevMode, DevelopmentMode::DEVELOPMENT);
  config.ApplyDevModeOverride("release");
  EXPECT_EQ(config.DevMode, DevelopmentMode::RELEASE);
}

}  // namespace
