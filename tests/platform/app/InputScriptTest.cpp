/*
 * Feeds short script texts to ParseInputScript and checks the commands it returns or the one error
 * it stops on. Good scripts come first: their commands are read back by index, in the order of the
 * text, with time, action, point or target, and source line. Then come malformed scripts, held in
 * tables of text and expected message, where the error must name file and line and no command may
 * survive. The last tests cover a byte order mark, control characters inside messages and a file
 * that cannot be opened.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ParseInputScript;
using engine::ScriptAction;

TEST(InputScript, ReadsEveryCommandWithCommentsBlankLinesAndCrLf) {
  const std::string text =
      "# a whole-line comment\n"
      "\n"
      "0 tap\r\n"
      "  0.5\ttap  100.5 200   # trailing comment\n"
      "1 press 10 20\n"
      "1 release 30 40\n"
      "   \n"
      "+2.25 quit\n"
      "3 tap";  // no newline at the end
  const engine::InputScript script = ParseInputScript(text, "play.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 6u);

  const auto& c = script.commands;
  EXPECT_EQ(c[0].action, ScriptAction::Tap);
  // Exact equality is sound for these times and points because 0.5, 2.25 and 100.5 have exact
  // binary forms; a value such as 0.1 would need a tolerance.
  EXPECT_EQ(c[0].time, 0.0);
  EXPECT_FALSE(c[0].point);  // the screen centre, decided when it runs
  EXPECT_EQ(c[0].line, 3);

  EXPECT_EQ(c[1].action, ScriptAction::Tap);
  EXPECT_EQ(c[1].time, 0.5);
  // Stops the test here when the point is missing, since the next line dereferences the optional.
  ASSERT_TRUE(c[1].point);
  EXPECT_EQ(*c[1].point, glm::vec2(100.5f, 200.0f));
  EXPECT_EQ(c[1].line, 4);

  EXPECT_EQ(c[2].action, ScriptAction::Press);
  EXPECT_EQ(*c[2].point, glm::vec2(10.0f, 20.0f));
  EXPECT_EQ(c[3].action, ScriptAction::Release);
  EXPECT_EQ(*c[3].point, glm::vec2(30.0f, 40.0f));
  EXPECT_EQ(c[3].line, 6);

  EXPECT_EQ(c[4].action, ScriptAction::Quit);
  EXPECT_EQ(c[4].time, 2.25);
  EXPECT_FALSE(c[4].point);
  EXPECT_EQ(c[4].line, 8);

  EXPECT_EQ(c[5].time, 3.0);
  EXPECT_EQ(c[5].line, 9);
}

// Two commands at the same time are accepted, as at 1 and at 2 here, and keep their order in the
// text.
TEST(InputScript, ClickTakesTheRestOfTheLineAsItsPathAndUiTakesNothing) {
  const std::string text =
      "0.5 click WinScene/btnNextLevel\n"
      "1\tclick   Game UI/Win Scene/btn Next  # names may hold spaces\r\n"
      "1 ui\n"
      "2 click Canvas\n"
      "2 ui   # a snapshot at the same time\n"
      "3 screenshot shots/win screen.png  # the rest of the line is the file\n";
  const engine::InputScript script = ParseInputScript(text, "play.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 6u);

  const auto& c = script.commands;
  EXPECT_EQ(c[0].action, ScriptAction::Click);
  EXPECT_EQ(c[0].time, 0.5);
  EXPECT_EQ(c[0].target, "WinScene/btnNextLevel");
  EXPECT_FALSE(c[0].point);  // the object's centre, found when the click runs
  // Spaces inside the path stay, while the blanks after the command, those before the comment and
  // the carriage return are cut away.
  EXPECT_EQ(c[1].target, "Game UI/Win Scene/btn Next");
  EXPECT_EQ(c[1].line, 2);
  EXPECT_EQ(c[2].action, ScriptAction::Ui);
  EXPECT_TRUE(c[2].target.empty());
  EXPECT_EQ(c[3].target, "Canvas");  // a root object is a path too
  EXPECT_EQ(c[4].action, ScriptAction::Ui);
  EXPECT_EQ(c[4].line, 5);
  EXPECT_EQ(c[5].action, ScriptAction::Screenshot);
  EXPECT_EQ(c[5].target, "shots/win screen.png");
}

TEST(InputScript, EmptyScriptIsGoodAndDoesNothing) {
  const engine::InputScript script = ParseInputScript("# nothing yet\n\n", "empty.txt");
  EXPECT_TRUE(script.ok());
  EXPECT_TRUE(script.commands.empty());
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
  struct Case {
    std::string text;
    int line;
    // Only a fragment of the message, so the rest of its wording can change without breaking the
    // case.
    std::string what;
  };
  const std::vector<Case> cases = {
      {"0 tap\nsoon tap\n", 2, "\"soon\" is not a time"},
      {"-1 tap\n", 1, "\"-1\" is not a time"},
      {"1s tap\n", 1, "\"1s\" is not a time"},
      {"1.0\n", 1, "a command"},
      {"1 jump\n", 1, "unknown command \"jump\""},
      {"1 TAP\n", 1, "unknown command \"TAP\""},
      {"1 tap 10\n", 1, "tap takes both x and y or neither"},
      {"1 tap 10 20 30\n", 1, "tap needs x and y"},
      {"1 press 10\n", 1, "press needs x and y"},
      {"1 release\n", 1, "release needs x and y"},
      {"1 press ten 20\n", 1, "x \"ten\" is not a number"},
      {"1 press 10 -5\n", 1, "y -5 is off the screen"},
      {"1 release 10 20\n", 1, "release without a press"},
      {"1 press 1 1\n2 press 1 1\n", 2, "already down (pressed on line 1)"},
      {"1 press 1 1\n\n2 tap\n", 3, "tap while the pointer is down (pressed on line 1)"},
      {"2 tap\n1 tap\n", 2, "earlier than the line before"},
      {"1 quit now\n", 1, "quit takes nothing"},
      {"# header\n\n1 tap\n   \n5 bogus\n", 5, "unknown command \"bogus\""},
      {"1 click\n", 1, "click needs a scene path"},
      {"1 click   # the path forgotten\n", 1, "click needs a scene path"},
      {"1 click Canvas//Play\n", 1, "scene path \"Canvas//Play\" has an empty name"},
      {"1 click /Canvas\n", 1, "has an empty name"},
      {"1 click Canvas/\n", 1, "has an empty name"},
      {"1 press 1 1\n2 click Canvas/Play\n", 2,
       "click while the pointer is down (pressed on line 1)"},
      {"1 ui now\n", 1, "ui takes nothing"},
      {"1 screenshot   # the file forgotten\n", 1, "screenshot needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const engine::InputScript script = ParseInputScript(c.text, "bad.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.errorLine, c.line);
    const std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(script.error.rfind(prefix, 0), 0u) << script.error;
    EXPECT_NE(script.error.find(c.what), std::string::npos) << script.error;
    // Good lines before the bad one are dropped as well: "0 tap" followed by "soon tap" leaves no
    // command at all.
    EXPECT_TRUE(script.commands.empty());
  }
}

TEST(InputScript, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // Kept apart from the text that follows because a hex escape takes in every hex digit after it:
  // written as one literal, the last byte would swallow the 0 of "0.5".
  const std::string kBom = "\xEF\xBB\xBF";
  const engine::InputScript script = ParseInputScript(kBom + "0.5 tap\n1 quit\n", "bom.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].action, ScriptAction::Tap);
  EXPECT_EQ(script.commands[0].time, 0.5);
  EXPECT_EQ(script.commands[0].line, 1);
  EXPECT_TRUE(ParseInputScript(kBom + "# only a comment\n", "bom.txt").ok());
  // Only the file's start may carry one; anywhere else it is text like any other.
  const engine::InputScript later = ParseInputScript("0 tap\n" + kBom + "1 tap\n", "bom.txt");
  EXPECT_FALSE(later.ok());
  EXPECT_EQ(later.errorLine, 2);
}

TEST(InputScript, ErrorLinesShowControlCharactersEscaped) {
  struct Case {
    std::string text;
    std::string fileName;
    std::string error;
  };
  // Whole messages are compared here, and the file name is escaped like the quoted text, so a
  // newline in it cannot split the error into two lines. The delete character, 0x7f, counts as a
  // control character too.
  const std::vector<Case> cases = {
      {"1 jump\x1b[2J\n", "bad.txt",
       "bad.txt:1: unknown command \"jump\\x1b[2J\" (tap, press, "
       "release, click, ui or quit)"},
      {"1 press \x07 1\n", "bad.txt", "bad.txt:1: x \"\\x07\" is not a number"},
      {"1 click Canvas//\x7f\n", "bad.txt",
       "bad.txt:1: scene path \"Canvas//\\x7f\" has an empty name in it"},
      {"x tap\n", "bad\nname\x1b.txt",
       "bad\\x0aname\\x1b.txt:1: \"x\" is not a time (seconds "
       "since start, 0 or more)"},
  };
  for (const Case& c : cases) {
    // Escaped so that a failure report does not send raw control bytes to the terminal.
    SCOPED_TRACE(engine::EscapeControlCharacters(c.text));
    const engine::InputScript script = ParseInputScript(c.text, c.fileName);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error, c.error);
  }
  // The two bytes of the accented letter and the plain space pass through, while tab and carriage
  // return become a backslash, an x and two lowercase hex digits.
  EXPECT_EQ(engine::EscapeControlCharacters("caf\xC3\xA9 \t\r"), "caf\xC3\xA9 \\x09\\x0d")
      << "text beyond ASCII is left as it is";
}

TEST(InputScript, UnreadableFileIsAnError) {
  const engine::InputScript script = engine::LoadInputScript("/no/such/dir/script.txt");
  EXPECT_FALSE(script.ok());
  EXPECT_NE(script.error.find("/no/such/dir/script.txt"), std::string::npos);
}

}  // namespace
