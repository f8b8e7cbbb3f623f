// `knife --check-levels` as a build script runs it: it reads the assets and keeps nothing.

#include "KnifeProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CheckLevelsBinaryTest, MakesNoDataFolder) {
  std::string pattern = (fs::path(testing::TempDir()) / "knife-check-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // An assets folder without levels: the check ends at once, with its one line.
  fs::create_directories(dir / "assets");
  const int code =
      test::RunKnife({"--check-levels", "--assets", (dir / "assets").string()}, dir / "stdout",
                     dir / "stderr", {"XDG_DATA_HOME=" + (dir / "data").string()});
  EXPECT_EQ(code, 1);
  EXPECT_NE(test::ReadWholeFile(dir / "stderr").find("no level templates"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "data" / "knife")) << "a data folder was made";
  fs::remove_all(dir);
}

}  // namespace
