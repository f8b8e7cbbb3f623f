/*
 * Checks whole-file reading and atomic writing on real files in a temporary folder. The first test
 * overwrites one file with shorter and shorter contents and reads it back each time. The second
 * runs a table of failing calls, each of which must log one error. Both count the folder's entries
 * at the end, which would reveal a leftover temporary file.
 */
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/io/Files.h"

#include <gtest/gtest.h>

namespace {

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(Files, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  test::TempFolder temp;
  const auto file = temp / "settings.json";
  // The explicit length keeps the leading zero byte from ending the string; 23 is the 22 bytes
  // written out plus the literal's own terminating zero.
  const std::string binary("\0\x01\xff long first version", 23);
  ASSERT_TRUE(engine::WriteFileAtomically(file, binary));
  EXPECT_EQ(engine::ReadWholeFile(file), binary);
  ASSERT_TRUE(engine::WriteFileAtomically(file, "short"));
  EXPECT_EQ(engine::ReadWholeFile(file), "short");
  // An empty file must read back as a present but empty string, distinct from the missing value
  // that a failed read gives.
  ASSERT_TRUE(engine::WriteFileAtomically(file, ""));
  EXPECT_EQ(engine::ReadWholeFile(file), "");
  EXPECT_EQ(EntriesIn(temp.path()), 1u);
}

TEST(Files, FailuresGiveAnEmptyResultAndOneErrorLine) {
  test::TempFolder temp;
  temp.Write("kept", "old");
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain pointer, so the folder has to come in as an
    // argument.
    bool (*attempt)(const test::TempFolder&);
  };
  const Case cases[] = {
      {"read a missing file",
       [](const test::TempFolder& t) { return engine::ReadWholeFile(t / "missing").has_value(); }},
      {"read a folder",
       [](const test::TempFolder& t) { return engine::ReadWholeFile(t.path()).has_value(); }},
      {"write into a missing folder",
       [](const test::TempFolder& t) { return engine::WriteFileAtomically(t / "no/such", "x"); }},
      {"write over a folder",
       [](const test::TempFolder& t) {
         std::filesystem::create_directory(t / "folder");
         return engine::WriteFileAtomically(t / "folder", "x");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    EXPECT_FALSE(c.attempt(temp));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  }
  EXPECT_EQ(engine::ReadWholeFile(temp / "kept"), "old");
  // The two entries are "kept" and the "folder" that the last case creates.
  EXPECT_EQ(EntriesIn(temp.path()), 2u) << "a failed write must not leave its temporary behind";
}

}  // namespace
