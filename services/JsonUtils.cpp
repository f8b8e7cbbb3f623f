#include "services/JsonUtils.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Qivo {

std::string JsonUtils::FormatDateTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::chrono::system_clock::time_point JsonUtils::ParseDateTime(std::string_view text) {
  // Exactly "dddd-dd-dd dd:dd:dd"; a looser reader would accept values this game never writes.
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  bool matches = text.size() == kShape.size();
  for (size_t i = 0; matches && i < kShape.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    matches = kShape[i] == 'd' ? std::isdigit(c) != 0 : text[i] == kShape[i];
  }
  if (!matches) {
    throw std::invalid_argument("not a date of the form yyyy-MM-dd HH:mm:ss: \"" +
                                std::string(text) + "\"");
  }
  const auto number = [&](size_t at, size_t length) {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  std::tm local{};
  local.tm_year = number(0, 4) - 1900;
  local.tm_mon = number(5, 2) - 1;
  local.tm_mday = number(8, 2);
  local.tm_hour = number(11, 2);
  local.tm_min = number(14, 2);
  local.tm_sec = number(17, 2);
  local.tm_isdst = -1;  // let the zone rules decide, as the local time was written
  const std::tm written = local;
  const std::time_t seconds = std::mktime(&local);
  // mktime normalises out-of-range fields (month 13, day 32); such a date was never written.
  if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != written.tm_mday ||
      local.tm_mon != written.tm_mon || local.tm_year != written.tm_year || written.tm_hour > 23 ||
      written.tm_min > 59 || written.tm_sec > 59) {
    throw std::invalid_argument("not a valid date: \"" + std::string(text) + "\"");
  }
  // The clock counts nanoseconds in 64 bits: about 1678 to 2262. A date beyond that (the year
  // 1010) cannot be a time point at all, and converting it would overflow.
  constexpr auto kReach =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max())
          .count();
  if (seconds > kReach || seconds < -kReach)
    throw std::invalid_argument("a date beyond the clock's range: \"" + std::string(text) + "\"");
  return std::chrono::system_clock::from_time_t(seconds);
}

void JsonUtils::CheckNesting(std::string_view text) {
  if (const auto deep = engine::FindJsonNestingProblem(text, engine::kStoredJsonDepth))
    throw std::invalid_argument("the value is " + deep->ToString());
}

void JsonUtils::CheckFloat(double value) {
  // Inside the int range a conversion only drops the fraction; beyond it, it is undefined.
  constexpr double kLimit = 2147483648.0;
  if (!(value > -kLimit - 1.0 && value < kLimit)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    throw std::invalid_argument(std::string("the number ") + text +
                                " is beyond the range of a stored value");
  }
}

bool JsonUtils::IsBlank(std::string_view text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace Qivo
