#pragma once
// LevelSolution: a winning input for one level, kept as an input script under
// assets/Levels/solutions/<level>.txt so that
//   knife --headless --pref GAME_LEVEL=int:<level> --script assets/Levels/solutions/<level>.txt
// wins that level. The header comments record when the game became ready and when the level was
// won, for the autoplayer and for the replay's --seconds.

#include <optional>
#include <string>
#include <vector>

namespace Qivo {

struct LevelSolution {
  int level = 0;
  std::vector<double> taps;  // seconds since start
  // The same taps as moves from the knife at rest: the wait after it settled, then the gaps
  // between the move's taps. Lets a player replay the level from any start time.
  std::vector<std::vector<double>> moves;
  int score = 0;
  double loadTime = 0.0;   // when the level was instantiated in the run the taps were found in
  double readyTime = 0.0;  // when the game entered READY in that run
  double winTime = 0.0;    // when the level was won

  // The stored solution of `level` in the current assets folder, if it exists and parses.
  static std::optional<LevelSolution> Load(int level);
  // Parses a solution file's text; nothing for a malformed one.
  static std::optional<LevelSolution> Parse(int level, const std::string& text);
  std::string Format() const;
  // Writes assets/Levels/solutions/<level>.txt; false after a message on standard error.
  bool Save() const;

  // Every format error of the level's template, one per line; empty when it loads.
  static std::string TemplateProblems(int level);
};

}  // namespace Qivo
