#pragma once
// JsonNesting: a guard against JSON nested deeper than a reader can walk. The JSON library parses
// without recursion, but copying, comparing, writing and every tree walk of ours recurse once per
// level, so a hostile file a few thousand brackets deep would overflow the stack after a parse
// that succeeded. The guard scans the text's brackets (skipping strings) before anything parses
// it, so a refused text is never turned into a tree at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deep the readers of the game's JSON let a document go. No real file comes near these.
inline constexpr int kTemplateJsonDepth = 256;     // level templates and pieces
inline constexpr int kStoredJsonDepth = 64;        // values kept in the preference store
inline constexpr int kRemoteConfigJsonDepth = 64;  // remote configuration values

// Where a text first goes deeper than allowed.
struct JsonNestingProblem {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in bytes
  int limit = 0;

  // "nested deeper than 64 levels at line 3, column 70"
  std::string ToString() const;
};

// Nothing when no array or object of `text` opens deeper than `maxDepth` levels (the outermost
// bracket is level 1), else where the first one does. Brackets inside strings do not count, and
// text that is not JSON is scanned all the same: its syntax is the parser's business.
std::optional<JsonNestingProblem> FindJsonNestingProblem(std::string_view text, int maxDepth);

}  // namespace engine
