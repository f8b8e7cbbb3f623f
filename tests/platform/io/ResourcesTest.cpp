/*
 * Checks how a resource name without an extension is turned into a file under the assets root, and
 * which names are refused or not found. The root is one setting shared by the whole process, so
 * the fixture points it at a fresh folder for each test and puts the old one back afterwards. The
 * planted files clash on purpose, with one name under several extensions or as both file and
 * folder, so that a wrong search order gives a visibly wrong path. The last test covers how a
 * default root is chosen and leaves the shared setting alone.
 */
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/io/Resources.h"

#include <gtest/gtest.h>

namespace {

using engine::Resources;

// An assets folder inside a temp folder, with a file just outside it that no name may reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before SetRoot below replaces it.
    previousRoot_ = Resources::Root();
    temp_.Write("secret.txt", "outside the assets");
    for (const auto& [name, bytes] : kFiles) temp_.Write("assets/" + std::string(name), bytes);
    // Levels/8 exists only as a folder, while Levels/7 is a folder next to 7.txt. Together they
    // show that folders are neither returned nor able to hide a file.
    std::filesystem::create_directories(root() / "Levels/8");
    std::filesystem::create_directories(root() / "Levels/7");
    Resources::SetRoot(root());
  }
  // Runs before the members are destroyed, so the shared root stops pointing at temp_ while that
  // object still exists.
  void TearDown() override { Resources::SetRoot(previousRoot_); }
  std::filesystem::path root() const { return temp_ / "assets"; }

  // The position in this list has no effect on lookup; hit.ogg stands before hit.wav although .wav
  // must win.
  static constexpr std::pair<const char*, const char*> kFiles[] = {
      {"Levels/12.json", "{\"level\":12}"},
      {"Levels/12.txt", "level twelve as text"},
      {"Levels/7.txt", "seven"},
      {"Levels/notes.md", "notes"},
      {"QivoSettings.json", "{}"},
      {"Sounds/hit.ogg", "ogg"},
      {"Sounds/hit.wav", "wav"},
      {"Sounds/hit.mp4", "mp4"},
      {"Sprites/knife.png", "png"},
      {"Video/intro.mp4", "mp4"},
      {"README", "exact name"},
  };

 private:
  test::TempFolder temp_;
  std::filesystem::path previousRoot_;
};

TEST_F(ResourcesTest, NamesMapToFilesByTheFixedExtensionOrder) {
  struct Case {
    const char* name;
    const char* file;  // relative to the root; nullptr when nothing matches
  };
  const Case cases[] = {
      {"Levels/12", "Levels/12.json"},         // .json before .txt
      {"Levels/7", "Levels/7.txt"},            // a folder of the same name does not count
      {"Levels/8", nullptr},                   // only a folder
      {"Levels/99", nullptr},                  // nothing at all
      {"Levels/notes.md", "Levels/notes.md"},  // a file with exactly that name
      {"Levels/notes", nullptr},               // .md is not searched
      {"QivoSettings", "QivoSettings.json"},
      {"Sounds/hit", "Sounds/hit.wav"},  // .wav before .ogg before .mp4
      {"Sprites/knife", "Sprites/knife.png"},
      {"Video/intro", "Video/intro.mp4"},
      {"README", "README"},
      {"Sounds/hit.wav", "Sounds/hit.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Resources::Path(c.name);
    // Exists and Path must agree for each name, or a caller could test for a resource and then not
    // get it.
    EXPECT_EQ(Resources::Exists(c.name), c.file != nullptr);
    if (c.file) {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, root() / c.file);
    } else {
      // The path is dereferenced only when this check fails, which is when it holds a value.
      EXPECT_FALSE(path.has_value()) << *path;
    }
  }
}

TEST_F(ResourcesTest, LoadReturnsTheFilesBytes) {
  // Eleven bytes, given by count because the fifth is a NUL. Reading it as a C string would stop
  // after four, and converting line ends would change the "\r\n".
  const std::string binary("\x89PNG\0\r\n\x1a\n\0\xff", 11);
  test::WriteBytes(root() / "Sprites/knife.png", binary);
  EXPECT_EQ(Resources::Load("Sprites/knife"), binary);
  EXPECT_EQ(Resources::Load("Levels/12"), "{\"level\":12}");
}

TEST_F(ResourcesTest, AMissingResourceLoadsAsNothingWithAWarning) {
  test::LogCapture log;
  // Nothing, rather than an empty string, keeps a missing file apart from an empty one.
  EXPECT_EQ(Resources::Load("Levels/99"), std::nullopt);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("Levels/99"));
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheAssetsFolderAreRefused) {
  // Since .txt is among the searched extensions, "../secret" would really find secret.txt if the
  // name were followed. "Levels/.." only leads back to the root and is refused all the same.
  const char* names[] = {"../secret", "..", "Levels/../../secret", "Levels/..", "/etc/passwd",
                         "/",         ""};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    test::LogCapture log;
    EXPECT_EQ(Resources::Path(name), std::nullopt);
    EXPECT_FALSE(Resources::Exists(name));
    EXPECT_EQ(Resources::Load(name), std::nullopt);
    // One line each from Path, Exists and Load. The capture is new for each name, so the count
    // starts at zero.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  }
  // The refusal is by text, so ".." inside one name part is refused too: nothing can slip by.
  test::LogCapture log;
  EXPECT_FALSE(Resources::Exists("Levels/a..b"));
  EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(ResourcesTest, WithoutARootNothingIsFound) {
  // With no root, asking whether something exists stays silent, while loading it logs the reason.
  Resources::SetRoot({});
  test::LogCapture log;
  EXPECT_FALSE(Resources::Exists("Levels/12"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(Resources::Load("Levels/12"), std::nullopt);
  EXPECT_TRUE(log.Contains("no assets folder"));
}

TEST(ResourcesRoot, PrefersTheFolderBesideTheExecutableThenTheSourceTree) {
  test::TempFolder temp;
  temp.Write("bin/knife", "");
  temp.Write("source/assets/QivoSettings.json", "{}");
  const auto executable = temp / "bin/knife";
  const auto source = temp / "source/assets";
  // Only the source tree has an assets folder so far, so the search falls through to it.
  EXPECT_EQ(Resources::FindDefaultRoot(executable, source), source);

  // An empty folder beside the executable is enough to win; its contents are not considered.
  std::filesystem::create_directories(temp / "bin/assets");
  EXPECT_EQ(Resources::FindDefaultRoot(executable, source), temp / "bin/assets");

  // This remove deletes a folder only when it is empty, as this one is. With the other candidate
  // missing too, the result is an empty path and one log line.
  std::filesystem::remove(temp / "bin/assets");
  test::LogCapture log;
  EXPECT_EQ(Resources::FindDefaultRoot(executable, temp / "nowhere"), std::filesystem::path());
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
