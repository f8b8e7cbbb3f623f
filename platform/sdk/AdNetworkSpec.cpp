/*
 * Converts between the text form of the ad settings and the struct. ParseAdNetworkSpec cuts the
 * text at commas, checks each entry's shape and key, and leaves the value to ReadValue, which
 * writes into the result or returns a complaint. Parsing stops at the first complaint, which is
 * quoted with the offending text. ToText writes the settings back in a fixed order.
 */
#include "platform/sdk/AdNetworkSpec.h"

#include "platform/core/NumberText.h"

#include <fmt/format.h>

#include <array>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// A key's position here is also its index in the seen array of ParseAdNetworkSpec.
constexpr std::array<std::string_view, 6> kKeys = {"fill",     "latency", "show",
                                                   "duration", "reward",  "banner"};

// Reads one entry's value into `spec`; returns what is wrong with it, or nothing.
std::string ReadValue(std::string_view key, std::string_view value, AdNetworkSpec& spec) {
  double number = 0.0;
  if (key == "fill") {
    // Both ends are allowed: 0 and 1 pass, while 2 is refused and leaves spec.fill as it was.
    if (!ParseRealNumber(value, number) || number < 0.0 || number > 1.0)
      return "fill must be a number from 0 to 1";
    spec.fill = number;
  } else if (key == "latency" || key == "duration") {
    if (!ParseRealNumber(value, number) || number < 0.0)
      return std::string(key) + " must be a number of seconds (0 or more)";
    (key == "latency" ? spec.latency : spec.duration) = number;
  } else if (key == "show") {
    if (value == "ok") {
      spec.show = AdShowMode::Ok;
    } else if (value == "silent") {
      spec.show = AdShowMode::Silent;
    } else if (value == "fail") {
      spec.show = AdShowMode::Fail;
    } else {
      return "show must be ok, silent or fail";
    }
  } else if (key == "reward") {
    if (value == "yes") {
      spec.reward = AdRewardMode::Yes;
    } else if (value == "no") {
      spec.reward = AdRewardMode::No;
    } else if (ParseRealNumber(value, number)) {
      // The words are tried first, so a number is what remains: reward=-1 selects Offset with
      // rewardOffset -1, one second before the close report.
      spec.reward = AdRewardMode::Offset;
      spec.rewardOffset = number;
    } else {
      return "reward must be yes, no or an offset in seconds from the close (e.g. +0.5)";
    }
  } else {  // banner
    if (value == "ok") {
      spec.bannerFills = true;
    } else if (value == "fail") {
      spec.bannerFills = false;
    } else {
      return "banner must be ok or fail";
    }
  }
  return {};
}

}  // namespace

AdNetworkSpecResult ParseAdNetworkSpec(std::string_view text) {
  AdNetworkSpecResult result;
  // Blank text is valid and keeps the defaults, whereas an empty entry between commas is an error.
  if (Trim(text).empty()) return result;
  std::array<bool, kKeys.size()> seen{};
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view entry =
        Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    // Splits at the first equals sign, so a second one stays in the value and ReadValue judges it.
    const size_t eq = entry.find('=');
    if (entry.empty()) {
      result.error = Quoted(text) + ": an empty entry (entries are key=value, split by commas)";
      return result;
    }
    if (eq == std::string_view::npos) {
      result.error = Quoted(entry) + " is not key=value";
      return result;
    }
    const std::string_view key = Trim(entry.substr(0, eq));
    const std::string_view value = Trim(entry.substr(eq + 1));
    size_t index = 0;
    while (index < kKeys.size() && kKeys[index] != key) ++index;
    if (index == kKeys.size()) {
      result.error =
          Quoted(entry) + ": unknown key (fill, latency, show, duration, reward or banner)";
      return result;
    }
    if (seen[index]) {
      result.error = Quoted(entry) + ": " + std::string(key) + " is given twice";
      return result;
    }
    seen[index] = true;
    // On failure, result.spec still holds the values of earlier entries, so callers must test ok()
    // before using it.
    if (std::string why = ReadValue(key, value, result.spec); !why.empty()) {
      result.error = Quoted(entry) + ": " + why;
      return result;
    }
    if (comma == std::string_view::npos) break;
    // In "fill=0.5, show=silent" the comma is at 8 and the next entry starts at 9. After a
    // trailing comma, start equals the text's length, which substr accepts, and the empty entry is
    // then reported.
    start = comma + 1;
  }
  return result;
}

// The offset is written only in Offset mode, with an explicit sign, so 0.5 becomes +0.5.
std::string ToText(const AdNetworkSpec& spec) {
  const char* show = spec.show == AdShowMode::Ok       ? "ok"
                     : spec.show == AdShowMode::Silent ? "silent"
                                                       : "fail";
  std::string reward = spec.reward == AdRewardMode::Yes  ? "yes"
                       : spec.reward == AdRewardMode::No ? "no"
                                                         : fmt::format("{:+}", spec.rewardOffset);
  return fmt::format("fill={},latency={},show={},duration={},reward={},banner={}", spec.fill,
                     spec.latency, show, spec.duration, reward, spec.bannerFills ? "ok" : "fail");
}

}  // namespace engine
