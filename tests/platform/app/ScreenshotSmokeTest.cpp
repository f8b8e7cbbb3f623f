// Screenshot smoke test: the real program in a real window (Xvfb in CI) opens the sandbox,
// draws it with OpenGL and writes a screenshot; the PNG must exist, have the window's size and
// show a picture rather than one flat colour. Skipped without DISPLAY, and under the leak
// checker (the system GL driver leaks at exit, which would fail the child's run).

#include "support/LeakChecker.h"
#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FreeImage {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

// The PNG has the window's size and shows a picture rather than one flat colour.
void ExpectSandboxPicture(const fs::path& shot) {
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<unsigned char, FreeImage> pixels(
      stbi_load(shot.string().c_str(), &width, &height, &channels, 3));
  ASSERT_NE(pixels, nullptr) << "not a PNG: " << stbi_failure_reason();
  EXPECT_EQ(width, 270);
  EXPECT_EQ(height, 480);

  // Sky, floor, boxes in several colours, the button and its text: many colours, far apart.
  std::set<int> colours;
  int spread = 0;
  const unsigned char* first = pixels.get();
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* p = pixels.get() + static_cast<size_t>(i) * 3;
    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    for (int c = 0; c < 3; ++c) spread = std::max(spread, std::abs(p[c] - first[c]));
  }
  EXPECT_GT(colours.size(), 50u) << "a picture, not a flat colour";
  EXPECT_GT(spread, 100);
}

TEST(ScreenshotSmokeTest, SandboxScreenshotHasTheWindowSizeAndAPicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start Xvfb to run the GL tests";
  if (test::LeakCheckerWatching()) GTEST_SKIP() << "the system GL driver leaks at exit under LSan";

  const test::TempFolder temp;
  const fs::path& dir = temp.path();
  // One shot from the command line, two from an input script's screenshot commands in the same
  // frame (each gets its file).
  const fs::path flagShot = dir / "sandbox.png";
  const fs::path scriptShot = dir / "scripted shot.png";
  const fs::path secondShot = dir / "second shot.png";
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "1.1 screenshot " << scriptShot.string() << "\n"
                        << "1.1 screenshot " << secondShot.string() << "\n";
  // A small window keeps software GL quick; the run ends a few frames after the shots.
  const int code = test::RunKnife(
      {"--sandbox", "--size", "270x480", "--data-dir", dir.string(), "--screenshot-at", "1.0",
       flagShot.string(), "--script", script.string(), "--seconds", "1.3"},
      dir / "stdout", dir / "stderr", {"SDL_AUDIODRIVER=dummy"});
  const std::string err = test::ReadWholeFile(dir / "stderr");
  if (code != 0 && err.find("no window could be opened") != std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no OpenGL 3.3 window on this display";
  }
  ASSERT_EQ(code, 0) << err;
  for (const fs::path& shot : {flagShot, scriptShot, secondShot}) {
    SCOPED_TRACE(shot.filename().string());
    ASSERT_TRUE(fs::exists(shot)) << err;
    ExpectSandboxPicture(shot);
  }
  fs::remove_all(dir);
}

}  // namespace
