/*
 * Checks how DataFolder::Resolve chooses and creates the data folder. An override path comes
 * first, then XDG_DATA_HOME, then .local/share under HOME, with the given name appended in the
 * last two cases. Paths and variables point into a temporary folder, so each expected path is
 * built from that same folder. The last test covers the failures, which give an empty path and one
 * logged error.
 */
#include "support/EnvGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::DataFolder;

using test::ScopedEnv;

class DataFolderTest : public ::testing::Test {
 protected:
  test::TempFolder temp;
};

TEST_F(DataFolderTest, TheOverrideWinsAndIsCreated) {
  ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").string());
  const auto wanted = temp / "given/deeper";
  EXPECT_EQ(DataFolder::Resolve("knife", wanted), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
  // Winning also means that the losing candidate is not created as a side effect.
  EXPECT_FALSE(std::filesystem::exists(temp / "xdg"));
}

TEST_F(DataFolderTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::filesystem::path expected;
  };
  // A relative or empty XDG_DATA_HOME counts as unset, so those rows expect the path under HOME.
  const Case cases[] = {
      {"xdg set", (temp / "xdg").string(), temp / "xdg/knife"},
      {"xdg unset", std::nullopt, temp / "home/.local/share/knife"},
      {"xdg empty", "", temp / "home/.local/share/knife"},
      {"xdg relative is ignored", "relative/dir", temp / "home/.local/share/knife"},
  };
  ScopedEnv home("HOME", (temp / "home").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataFolder::Resolve("knife"), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

TEST_F(DataFolderTest, NoUsableFolderGivesAnEmptyPathAndAnError) {
  // A regular file where a parent folder is needed makes folder creation fail whatever the user's
  // rights, even for root.
  temp.Write("file", "in the way");
  struct Case {
    const char* name;
    std::optional<std::string> xdg, home;
    std::filesystem::path override;
  };
  const Case cases[] = {
      {"a file in the way", std::nullopt, std::nullopt, temp / "file/knife"},
      {"the override is a file", std::nullopt, std::nullopt, temp / "file"},
      {"neither variable", std::nullopt, std::nullopt, {}},
      {"xdg under a file", (temp / "file").string(), std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    test::LogCapture log;
    EXPECT_EQ(DataFolder::Resolve("knife", c.override), std::filesystem::path());
    // This must be an ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  }
}

}  // namespace
