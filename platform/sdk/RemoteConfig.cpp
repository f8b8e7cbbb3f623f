/*
 * Reads a flat JSON object into a sorted map of texts and answers lookups from it. Loading goes
 * from file bytes through a depth check and a parse to the finished map. A failure at any stage
 * ends in an empty configuration, so lookups then give the caller's defaults.
 */
#include "platform/sdk/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine {

bool RemoteConfig::Parse(std::string_view text, Values& out, std::string& why) {
  out.clear();
  if (const auto deep = FindJsonNestingProblem(text, kRemoteConfigJsonDepth)) {
    why = "it is " + deep->ToString();
    return false;
  }
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    why = "it is not valid JSON";
    return false;
  }
  if (!parsed.is_object()) {
    why = "it is not a JSON object of key to text";
    return false;
  }
  // Filled aside so that a bad entry leaves `out` empty: {"a":"1","b":true} yields nothing, not
  // just "a".
  Values values;
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number()) {
      // This prints the parsed number again, not the characters typed: 1.50 becomes "1.5".
      values[key] = value.dump();
    } else {
      why = "the value of \"" + key + "\" is not a text";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

RemoteConfig RemoteConfig::FromFile(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return {};  // ReadWholeFile has said why
  Values values;
  std::string why;
  if (!Parse(*bytes, values, why)) {
    LogError("RemoteConfig", "ignoring the remote configuration " + path.string() + ": " + why);
    return {};
  }
  return RemoteConfig(std::move(values));
}

// A key present with an empty text returns that empty text, not the default.
std::string RemoteConfig::Get(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string(defaultValue) : it->second;
}

}  // namespace engine
