/*
 * Turns a level's winning taps into an input script and back. Load hands the stored text to Parse,
 * and Save writes what Format builds. Times, score and moves travel in "# " lines beside the tap
 * commands, so the spelling written by Format and the one searched for by Parse must change
 * together.
 */
#include "content/LevelSolution.h"

#include "content/LevelTemplates.h"
#include "platform/app/InputScript.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Qivo {

namespace {

std::filesystem::path SolutionPath(int level) {
  return engine::Resources::Root() / "Levels" / "solutions" / (std::to_string(level) + ".txt");
}

// "# ready 2.033" style header values; nothing when the line is not there.
std::optional<double> HeaderValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  const std::string prefix = "# " + key + " ";
  while (std::getline(lines, line)) {
    // The space that ends the prefix keeps a longer key from matching. The first match decides,
    // even when its number can't be read.
    if (line.rfind(prefix, 0) != 0) continue;
    try {
      return std::stod(line.substr(prefix.size()));
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<LevelSolution> LevelSolution::Parse(int level, const std::string& text) {
  const engine::InputScript script =
      engine::ParseInputScript(text, SolutionPath(level).filename().string());
  if (!script.ok()) return std::nullopt;
  LevelSolution solution;
  solution.level = level;
  for (const engine::ScriptCommand& command : script.commands) {
    // The struct holds only tap times, so a script with another action is refused rather than
    // shortened.
    if (command.action != engine::ScriptAction::Tap) return std::nullopt;
    solution.taps.push_back(command.time);
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A bare "# move" gets through here so that it fails the whole parse below, while "# moves 1"
    // is skipped. Six is the length of "# move": "# move 0.500 0.250" gives {0.5, 0.25}.
    if (line != "# move" && line.rfind("# move ", 0) != 0) continue;
    std::istringstream values(line.substr(6));
    std::vector<double> move;
    for (double v = 0.0; values >> v;) move.push_back(v);
    if (move.empty()) return std::nullopt;
    solution.moves.push_back(std::move(move));
  }
  // A missing or unreadable header counts as 0 and doesn't fail the parse.
  solution.loadTime = HeaderValue(text, "loaded").value_or(0.0);
  solution.readyTime = HeaderValue(text, "ready").value_or(0.0);
  solution.winTime = HeaderValue(text, "won").value_or(0.0);
  solution.score = static_cast<int>(HeaderValue(text, "score").value_or(0.0));
  return solution;
}

std::optional<LevelSolution> LevelSolution::Load(int level) {
  std::ifstream in(SolutionPath(level));
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return Parse(level, text.str());
}

std::string LevelSolution::Format() const {
  std::string out = fmt::format(
      "# A winning input for level {}, found by knife --check-levels. Replay it with\n"
      "#   knife --headless --pref GAME_LEVEL=int:{} --script assets/Levels/solutions/{}.txt "
      "--seconds {:.1f}\n",
      level, level, level, winTime + 1.0);
  out += fmt::format("# loaded {:.3f}\n# ready {:.3f}\n# won {:.3f}\n# score {}\n", loadTime,
                     readyTime, winTime, score);
  for (const std::vector<double>& move : moves) {
    out += "# move";
    for (double v : move) out += fmt::format(" {:.3f}", v);
    out += "\n";
  }
  // The file keeps milliseconds: a tap at 1.23456 is read back as 1.235.
  for (double t : taps) out += fmt::format("{:.3f} tap\n", t);
  return out;
}

bool LevelSolution::Save() const {
  const std::filesystem::path path = SolutionPath(level);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::trunc);
  out << Format();
  // Closing flushes the buffer, so the test below sees late write errors as well as a failed open,
  // such as after the folder couldn't be created.
  out.close();
  if (!out) {
    std::fprintf(stderr, "could not write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

std::string LevelSolution::TemplateProblems(int level) {
  return LevelTemplates::Problems(level);
}

}  // namespace Qivo
