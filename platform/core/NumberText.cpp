#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
// from_chars takes a minus sign but not a plus; people type both. "+" alone and "+-1" are
// left as they are so they fail.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}
}  // namespace

bool ParseWholeNumber(std::string_view text, int64_t& out) {
  text = WithoutPlus(text);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseRealNumber(std::string_view text, double& out) {
  text = WithoutPlus(text);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace engine
