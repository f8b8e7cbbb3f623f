/*
 * Walks the text once, byte by byte, keeping only a bracket depth and a string state, and stops at
 * the first bracket past the limit.
 */
#include "platform/io/JsonNesting.h"

namespace engine {

std::string JsonNestingProblem::ToString() const {
  return "nested deeper than " + std::to_string(limit) + " levels at line " + std::to_string(line) +
         ", column " + std::to_string(column);
}

std::optional<JsonNestingProblem> FindJsonNestingProblem(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      // In "a\"[" the backslash marks the next quote as escaped, so the string goes on and the
      // bracket is not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) return JsonNestingProblem{line, i - lineStart + 1, maxDepth};
        break;
      case ']':
      case '}':
        // A stray closer is a syntax error the parser reports; it must not hide depth after it.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace engine
