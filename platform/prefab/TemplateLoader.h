#pragma once
// TemplateLoader: reads templates and pieces (the JSON format of docs/level-format.md) into
// engine::Template values that engine::Instantiate builds. Everything is checked while parsing:
// JSON syntax, object keys, layers, tags, pieces and their overrides, component types, fields and
// references; a template with any error is refused whole, with every error naming its file and
// object. Building a template that parsed never fails.
//
// Pieces ("Pieces/Fruit") are read through engine::Resources once per loader and kept; the
// meshes and materials templates describe are made once per loader and shared by every instance.
// Parsing needs a current World (see ComponentRegistry) whose layer table names the layers.

#include "platform/core/World.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/TemplateError.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LayerTable;

struct TemplateLoaderConfig {
  // Null: ComponentRegistry::Default(). Must outlive the loader.
  const ComponentRegistry* registry = nullptr;
  // Null: the current world's layer table at each parse.
  const engine::LayerTable* layers = nullptr;
  // The tags templates may use; empty accepts any. The game passes its own tag table.
  std::vector<std::string> tags;
  // Resource folder of the pieces: {"piece": "Fruit"} is "<piecesFolder>/Fruit".
  std::string piecesFolder = "Pieces";
};

// A template, or the errors that stopped it.
struct TemplateResult {
  std::optional<engine::Template> value;
  std::vector<TemplateError> errors;
  bool ok() const { return value.has_value(); }
};

enum class LoadStatus { Loaded, Missing, Broken };

struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::optional<engine::Template> value;  // set when Loaded
  std::vector<TemplateError> errors;      // set when Broken
};

class TemplateLoader {
 public:
  explicit TemplateLoader(TemplateLoaderConfig config = {});
  ~TemplateLoader();
  TemplateLoader(const TemplateLoader&) = delete;
  TemplateLoader& operator=(const TemplateLoader&) = delete;

  // Parses template text; `file` names it in errors ("Levels/7.json"). Text nested deeper than
  // engine::kTemplateJsonDepth is refused unparsed; a syntax error (or a number beyond double
  // range) is one error with its line and column, at the object it is in.
  TemplateResult Parse(std::string_view text, std::string_view file);
  // The template of an already parsed document: everything after nlohmann::json::parse, so a
  // benchmark can time the two apart. Objects nested deeper than engine::kTemplateJsonDepth are
  // refused; other values are trusted to be as shallow as Parse makes sure they are.
  TemplateResult FromJson(const nlohmann::json& document, std::string_view file);

  // Loads a resource by name ("Levels/7"). Missing when there is no such resource; Broken when
  // it cannot be read or has errors, logged once per name with engine::LogError, every error on
  // its own line. The game treats both as missing.
  LoadResult LoadTemplate(std::string_view resourceName);

  // Forgets the cached pieces, meshes and materials (after assets change on disk).
  void ClearCache();

 private:
  TemplateResult Build(const nlohmann::json& document, std::string_view file);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
