#pragma once
// Input scripts (`--script FILE`): timed commands that drive a run the same way every time.
// One command a line, '#' starts a comment, blank lines are fine:
//   <seconds> tap [x y]      press, and release in the next frame (default: the screen centre)
//   <seconds> press x y
//   <seconds> release x y
//   <seconds> click PATH     a tap at the centre of the UI object at that scene path
//   <seconds> ui             traces what every active UI object shows
//   <seconds> screenshot FILE  writes that frame as a PNG (windowed runs; headless warns)
//   <seconds> quit           the frame at or after that time is the last one
// Seconds are unscaled time since start and never go backwards; x and y are pixels from the
// bottom-left. A PATH is the rest of the line, names from the scene root joined by '/', and may
// hold spaces ("Canvas/Play Button"). docs/trace.md ("Input scripts") is the full description.

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScriptAction { Tap, Press, Release, Click, Ui, Screenshot, Quit };

struct ScriptCommand {
  double time = 0.0;  // unscaled seconds since start
  ScriptAction action = ScriptAction::Tap;
  // Empty for a tap at the screen centre and for the commands without a point.
  std::optional<glm::vec2> point;
  // click: the scene path, looked up when the command runs; screenshot: the PNG's path.
  std::string target;
  int line = 0;  // 1-based line in the script
};

struct InputScript {
  std::vector<ScriptCommand> commands;  // in time order
  // Empty when the script is good, otherwise "<file>:<line>: <what is wrong>", control
  // characters escaped.
  std::string error;
  int errorLine = 0;

  bool ok() const { return error.empty(); }
};

// `text` with every control character (below 0x20, and 0x7f) written as \xNN, so an error line
// that quotes a script shows what is in it instead of letting it drive the terminal.
std::string EscapeControlCharacters(std::string_view text);

// Reads a whole script; `fileName` only labels the error. A UTF-8 byte-order mark before the
// first line (editors on some systems write one) is skipped. Besides syntax it rejects scripts that
// cannot be played as written: a time earlier than the line before, a press while the pointer is
// already down, a release, tap or click that does not fit the press state. Whether a click's
// path names an object is only known once the scene is built, so that is the player's to check.
InputScript ParseInputScript(std::string_view text, std::string_view fileName);

// Reads and parses a script file; an unreadable file is an error on line 0.
InputScript LoadInputScript(const std::string& path);

}  // namespace engine
