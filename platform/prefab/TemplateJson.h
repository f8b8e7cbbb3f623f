#pragma once
// TemplateJson: the JSON parse of a template or piece file, refusing what the loader cannot walk
// safely. Text nested deeper than engine::kTemplateJsonDepth is refused before it is parsed;
// every error the JSON library raises (bad syntax, a number beyond double range such as 1e309,
// anything else) comes back as a message with its line and column, and with the path of the
// object it is in as far as the text named it. Private to platform/prefab.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonFailure {
  std::string message;
  // The names of the objects around the failure, from the template's root ("Level7", "Fruit1");
  // a piece use without a name counts by its piece's name, an object not yet named as "?".
  std::vector<std::string> objects;
};

// The document of `text`, or nothing with `failure` set.
std::optional<nlohmann::json> ParseTemplateJson(std::string_view text, JsonFailure& failure);

// A JSON library error's message without its "[json.exception.type_error.316] " prefix.
std::string JsonErrorText(const nlohmann::json::exception& error);

}  // namespace engine
