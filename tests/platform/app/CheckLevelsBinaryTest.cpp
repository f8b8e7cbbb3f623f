// `knife --check-levels` as a build script runs it: it reads the assets and keeps nothing.

#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CheckLevelsBinaryTest, MakesNoDataFolder) {
  const test::TempFolder temp;
  const fs::path& dir = temp.path();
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
