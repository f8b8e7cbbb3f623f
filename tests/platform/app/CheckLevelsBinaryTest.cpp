// `knife --check-levels` as a build script runs it: it reads the assets and keeps nothing.

#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The levels' search from scratch gives the same lines and the same stored solutions, byte for
// byte, on one worker as on several.
TEST(CheckLevelsBinaryTest, ManyWorkersPrintAndStoreWhatOneWorkerDoes) {
  std::string pattern = (fs::path(testing::TempDir()) / "knife-jobs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path shipped = KNIFE_SOURCE_ASSETS;
  // A gap, so that a line of the checker's own sits between the workers' lines. (That results
  // come back in order whatever order they end in is WorkerProcessesTest's.)
  const std::vector<std::pair<std::string, std::string>> levels = {
      {"0.json", "0.json"}, {"1.json", "1.json"}, {"2.json", "3.json"}};
  auto readFolder = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = test::ReadWholeFile(entry.path());
    return files;
  };
  std::map<int, std::string> outputs;
  std::map<int, std::map<std::string, std::string>> solutions;
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    const fs::path assets = dir / ("assets-" + std::to_string(jobs));
    fs::create_directories(assets / "Levels");
    fs::copy(shipped / "Pieces", assets / "Pieces", fs::copy_options::recursive);
    fs::copy_file(shipped / "QivoSettings.json", assets / "QivoSettings.json");
    for (const auto& [from, to] : levels)
      fs::copy_file(shipped / "Levels" / from, assets / "Levels" / to);
    const fs::path out = dir / ("stdout-" + std::to_string(jobs));
    const int code = test::RunKnife(
        {"--check-levels", "--assets", assets.string(), "--jobs", std::to_string(jobs)}, out,
        dir / "stderr");
    EXPECT_EQ(code, 1) << "level 2 is missing";
    outputs[jobs] = test::ReadWholeFile(out);
    solutions[jobs] = readFolder(assets / "Levels" / "solutions");
  }
  const std::string& one = outputs[1];
  // Each level found its own solution, in level order; the same on either side is no proof
  // when nothing was found.
  size_t at = 0;
  for (const char* line :
       {"level 0: won", "level 1: won", "level 2: missing: no Levels/2.json\n", "level 3: won"}) {
    const size_t next = one.find(line, at);
    ASSERT_NE(next, std::string::npos) << "wanted, in order: " << line << "\ngot:\n" << one;
    at = next;
  }
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 4) << one;
  EXPECT_EQ(outputs[3], one);
  ASSERT_EQ(solutions[1].size(), 3u);
  EXPECT_EQ(solutions[3], solutions[1]);
  fs::remove_all(dir);
}

TEST(CheckLevelsBinaryTest, ABadNumberOfJobsIsRefusedInOneLine) {
  std::string pattern = (fs::path(testing::TempDir()) / "knife-badjobs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  for (const char* jobs : {"0", "-1", "x"}) {
    SCOPED_TRACE(jobs);
    const int code = test::RunKnife(
        {"--check-levels", std::string("--jobs=") + jobs, "--assets", KNIFE_SOURCE_ASSETS},
        dir / "stdout", dir / "stderr");
    EXPECT_EQ(code, 2);
    const std::string err = test::ReadWholeFile(dir / "stderr");
    EXPECT_EQ(err, std::string("knife: --jobs: \"") + jobs +
                       "\" is not a number of workers from 1 to 1024 (see --help)\n");
    EXPECT_EQ(test::ReadWholeFile(dir / "stdout"), "") << "no level was checked";
  }
  fs::remove_all(dir);
}

}  // namespace
