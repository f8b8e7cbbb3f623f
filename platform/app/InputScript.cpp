/*
 * Turns the text of an input script into a list of commands, or into one error that names the file
 * and line. ParseInputScript walks the text line by line, cuts comments, splits what is left into
 * words and hands them to ParseLine. Two values carry over between lines: the time of the last
 * command and the line of the press still held. ParseLine checks each command against both, so
 * order matters as much as syntax. The first bad line ends the parse and drops the commands read
 * so far.
 */
#include "platform/app/InputScript.h"

#include "platform/core/NumberText.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The words are views into `line`, not copies: they are valid only while its text lives, and
// RestAfter relies on them pointing into it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of a line leave nothing between `start` and `i`; without this test they
    // would add an empty word, and a blank line would not count as empty.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Reads "x y" from words[2..3]; returns what is wrong, or an empty string.
std::string ReadPoint(const std::vector<std::string_view>& words, std::string_view command,
                      glm::vec2& point) {
  // Four words are the time, the command, x and y. Callers have already checked that there are at
  // least two, so the unsigned subtraction in the message cannot wrap.
  if (words.size() != 4)
    return fmt::format("{} needs x and y (pixels from the bottom-left), got {} value(s)", command,
                       words.size() - 2);
  double xy[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    const std::string_view word = words[2 + i];
    if (!ParseRealNumber(word, xy[i]))
      return fmt::format("{} \"{}\" is not a number", i == 0 ? "x" : "y", word);
    if (xy[i] < 0.0)
      return fmt::format("{} {} is off the screen (pixels count from 0 at the bottom-left)",
                         i == 0 ? "x" : "y", word);
  }
  // `point` is written only once both coordinates have passed, so it stays untouched on an error.
  point = glm::vec2(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
  return {};
}

// The text of `line` after `word` (a view into it), without the white space around it.
std::string_view RestAfter(std::string_view line, std::string_view word) {
  // The pointer difference is the offset just past `word`, which must therefore be a view into
  // `line`. In "2.5 click Canvas/Play Button", "click" ends at offset 9 and the rest trims to
  // "Canvas/Play Button", inner space kept.
  std::string_view rest = line.substr(static_cast<size_t>(word.data() + word.size() - line.data()));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
  return rest;
}

// Reads a click's scene path; returns what is wrong, or an empty string.
std::string ReadScenePath(std::string_view path, std::string& target) {
  if (path.empty())
    return "click needs a scene path (object names from the scene root, joined by /)";
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    // Tested before the loop ends, so the last name is checked too: "A//B", "/A" and "A/" all fail
    // here.
    if (end == start) return fmt::format("scene path \"{}\" has an empty name in it", path);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  target = std::string(path);
  return {};
}

// Parses one line that has words (views into `line`); `pressedAt` is the line that holds the
// pointer down (0 when it is up) and is updated. Returns what is wrong, or an empty string.
std::string ParseLine(std::string_view line, const std::vector<std::string_view>& words,
                      double previousTime, int& pressedAt, ScriptCommand& command) {
  double time = 0.0;
  if (!ParseRealNumber(words[0], time) || time < 0.0)
    return fmt::format("\"{}\" is not a time (seconds since start, 0 or more)", words[0]);
  // Equal times pass, so several commands may share one time.
  if (time < previousTime)
    return fmt::format("time {} is earlier than the line before ({})", words[0], previousTime);
  command.time = time;
  if (words.size() < 2)
    return "a command (tap, press, release, click, ui, screenshot or quit) must follow the time";

  const std::string_view name = words[1];
  if (name == "tap") {
    command.action = ScriptAction::Tap;
    if (words.size() != 2) {
      glm::vec2 point;
      // Without coordinates `command.point` stays empty. With only one, the message says that both
      // are optional together, which ReadPoint's own message would not.
      if (std::string why = ReadPoint(words, "tap", point); !why.empty())
        return words.size() == 3 ? "tap takes both x and y or neither" : why;
      command.point = point;
    }
    // Lines count from 1, so a nonzero `pressedAt` means both that the pointer is down and where
    // it was pressed.
    if (pressedAt)
      return fmt::format("tap while the pointer is down (pressed on line {})", pressedAt);
  } else if (name == "press" || name == "release") {
    const bool press = name == "press";
    command.action = press ? ScriptAction::Press : ScriptAction::Release;
    glm::vec2 point;
    if (std::string why = ReadPoint(words, name, point); !why.empty()) return why;
    command.point = point;
    if (press && pressedAt)
      return fmt::format("press while the pointer is already down (pressed on line {})", pressedAt);
    if (!press && !pressedAt) return "release without a press before it";
    // Needs `command.line` set by the caller before the parse. Tap and click leave `pressedAt`
    // alone, as their release is not a line of its own.
    pressedAt = press ? command.line : 0;
  } else if (name == "click") {
    command.action = ScriptAction::Click;
    if (std::string why = ReadScenePath(RestAfter(line, name), command.target); !why.empty())
      return why;
    if (pressedAt)
      return fmt::format("click while the pointer is down (pressed on line {})", pressedAt);
  } else if (name == "ui") {
    command.action = ScriptAction::Ui;
    if (words.size() != 2) return "ui takes nothing after it";
  } else if (name == "screenshot") {
    command.action = ScriptAction::Screenshot;
    // Taken from the line rather than from `words`, so a file name may hold spaces.
    command.target = std::string(RestAfter(line, name));
    if (command.target.empty()) return "screenshot needs a file name (for example shot.png)";
  } else if (name == "quit") {
    command.action = ScriptAction::Quit;
    if (words.size() != 2) return "quit takes nothing after it";
  } else {
    return fmt::format("unknown command \"{}\" (tap, press, release, click, ui or quit)", name);
  }
  return {};
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the "below 0x20" test;
    // the cast keeps UTF-8 text unescaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  return out;
}

InputScript ParseInputScript(std::string_view text, std::string_view fileName) {
  InputScript script;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first line's first word.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  double previousTime = 0.0;
  int pressedAt = 0;
  int lineNumber = 0;
  size_t start = 0;
  // With `<=`, text that ends in a newline yields one last empty line, which is skipped. Without a
  // final newline, `start` ends at size + 1 and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so numbers match the file.
    ++lineNumber;
    // Cut before the line is split, so neither a path nor a file name can contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    ScriptCommand command;
    command.line = lineNumber;
    if (std::string why = ParseLine(line, words, previousTime, pressedAt, command); !why.empty()) {
      script.commands.clear();
      // Escaped as a whole, because both the file name and the words quoted in `why` can hold
      // control characters.
      script.error = EscapeControlCharacters(fmt::format("{}:{}: {}", fileName, lineNumber, why));
      script.errorLine = lineNumber;
      return script;
    }
    previousTime = command.time;
    script.commands.push_back(command);
  }
  return script;
}

InputScript LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  // An empty file that opens is no error: it parses to a script without commands.
  if (!file || file.bad()) {
    InputScript script;
    script.error = EscapeControlCharacters(path + ": the script cannot be read");
    return script;
  }
  return ParseInputScript(text.str(), path);
}

}  // namespace engine
