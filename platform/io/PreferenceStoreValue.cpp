/*
 * Converts a stored value between int, float and text, and formats it for log lines. Each As
 * function tests which alternative the variant holds, converts it, then checks the result and
 * returns nullopt when it fails the test. Shown formats the bare value, and Describe puts the type
 * in front of it. Nothing here keeps state.
 */
#include "platform/io/PreferenceStoreValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace engine::prefs {

namespace {

std::string ShortestText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Quoted, with quotes, backslashes and control characters escaped so a stored value cannot
// break the log line; cut after 40 bytes.
std::string Quoted(const std::string& text) {
  constexpr size_t kShown = 40;
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Unsigned, because with a signed char the bytes of UTF-8 letters would be negative and pass
    // the c < 0x20 test below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += '"';
  if (text.size() > kShown) quoted += " (" + std::to_string(text.size()) + " bytes, cut)";
  return quoted;
}

}  // namespace

std::optional<int> AsInt(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) {
    // Double holds both int limits exactly. In float, INT_MAX rounds up to 2147483648, which would
    // then pass the range test and overflow the cast.
    const double d = *f;
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  int parsed = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, parsed);
  // from_chars stops at the first character it cannot use: "12px" parses as 12 with ptr at the
  // 'p', so it is refused. "3000000000" is refused through ec.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return parsed;
}

std::optional<float> AsFloat(const Value& value) {
  if (const float* f = std::get_if<float>(&value)) return *f;
  if (const int* i = std::get_if<int>(&value)) {
    const float f = static_cast<float>(*i);
    // Compared as doubles, since an int compared with a float is itself rounded to float: 16777217
    // becomes 16777216 and the loss would go unseen.
    if (static_cast<double>(f) == static_cast<double>(*i)) return f;
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  float parsed = 0.0f;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, parsed);
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
    return std::nullopt;
  return parsed;
}

std::optional<std::string> AsText(const Value& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  const float f = std::get<float>(value);
  if (!std::isfinite(f)) return std::nullopt;
  return ShortestText(f);
}

std::string Shown(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return ShortestText(*f);
  return Quoted(std::get<std::string>(value));
}

std::string Describe(const Value& value) {
  // Indexed by the variant's alternative, so the order must follow Value: int, float, string.
  static constexpr const char* kKinds[] = {"the int ", "the float ", "the text "};
  return kKinds[value.index()] + Shown(value);
}

}  // namespace engine::prefs
