/*
 * Turns JSON templates into engine templates that can build a game object. Text is parsed, its
 * materials table read, the document expanded into a node tree with the pieces it names, and the
 * tree compiled against a component registry. Problems are gathered in one error list along the
 * way, and a template comes out only if that list stays empty. Pieces and the compiler's shared
 * data are cached in the loader's state across calls until the cache is cleared.
 */
#include "content/levels/TemplateLoader.h"

#include "content/levels/MaterialTable.h"
#include "content/levels/TemplateCompiler.h"
#include "content/levels/TemplateExpander.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <utility>

namespace Qivo::levels {

using Json = nlohmann::json;

namespace {

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string ParseErrorText(const nlohmann::json::parse_error& error) {
  std::string text = error.what();
  if (text.starts_with("[json.exception.")) {
    // The 2 covers the "] " itself. If the closing bracket is not found, the message is left
    // whole.
    if (const size_t close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
  }
  return text;
}

// Parses `text`; a syntax error comes back as its message.
std::optional<Json> ParseJson(std::string_view text, std::string& error) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = ParseErrorText(e);
    return std::nullopt;
  }
}

}  // namespace

struct TemplateLoader::State {
  TemplateLoaderConfig config;
  // Holds failed pieces as well as good ones. The transparent comparator allows lookups by string
  // view without building a string.
  std::map<std::string, std::shared_ptr<const PieceSource>, std::less<>> pieces;
  SharedCache shared;
  std::set<std::string, std::less<>> loggedBroken;

  // Looks a piece up by name and reads it on the first request only. A missing, unreadable or
  // malformed piece is also stored, with `missing` or `errors` set, so a file changed on disk is
  // not read again until ClearCache.
  std::shared_ptr<const PieceSource> Piece(const std::string& name) {
    if (const auto it = pieces.find(name); it != pieces.end()) return it->second;
    auto source = std::make_shared<PieceSource>();
    const std::string resource = config.piecesFolder + "/" + name;
    const auto path = engine::Resources::Path(resource);
    if (!path) {
      source->missing = true;
      source->file = resource;
    } else {
      source->file = resource + path->extension().string();
      const auto text = engine::ReadWholeFile(*path);
      std::string error;
      std::optional<Json> document;
      if (!text) {
        source->errors.push_back("cannot be read");
      } else if (!(document = ParseJson(*text, error))) {
        source->errors.push_back(std::move(error));
      } else {
        // Must come before the document is moved from below. On JSON that is not an object, `find`
        // gives `end()`, so such a piece simply gets no materials here.
        if (const auto it = document->find("materials"); it != document->end())
          source->materials = MaterialTable::Parse(*it, source->errors);
        source->document = std::make_shared<const Json>(std::move(*document));
      }
    }
    pieces.emplace(name, source);
    return source;
  }
};

TemplateLoader::TemplateLoader(TemplateLoaderConfig config) : state_(std::make_unique<State>()) {
  state_->config = std::move(config);
}

TemplateLoader::~TemplateLoader() = default;

TemplateResult TemplateLoader::Parse(std::string_view text, std::string_view file) {
  std::string error;
  const std::optional<Json> document = ParseJson(text, error);
  if (!document) return {std::nullopt, {{std::string(file), {}, std::move(error)}}};
  return FromJson(*document, file);
}

TemplateResult TemplateLoader::FromJson(const Json& document, std::string_view file) {
  const std::string fileName(file);
  TemplateResult result;
  if (!document.is_object()) {
    result.errors.push_back(
        {fileName, {}, "a template is a JSON object, got " + JsonKind(document)});
    return result;
  }
  std::vector<std::string> materialErrors;
  MaterialTable materials;
  if (const auto it = document.find("materials"); it != document.end())
    materials = MaterialTable::Parse(*it, materialErrors);
  // A bad materials table does not stop the work: its errors are filed under this template and
  // expansion goes on, but they still block the result at the end.
  for (std::string& e : materialErrors) result.errors.push_back({fileName, {}, std::move(e)});

  const engine::LayerTable* layers = state_->config.layers;
  // Without a configured table, the layers of the world current at this call are used, so the
  // fallback is looked up anew for each template.
  if (!layers) layers = &engine::World::Current().layers();
  TemplateExpander expander(
      {.layers = layers,
       .tags = &state_->config.tags,
       .pieces = [this](const std::string& name) { return state_->Piece(name); }},
      result.errors);
  const std::optional<NodeSpec> root = expander.Expand(document, materials, fileName);
  if (!root) return result;
  // Compiled even after expansion errors, so one pass reports the component errors too.
  const ComponentRegistry& registry =
      state_->config.registry ? *state_->config.registry : ComponentRegistry::Default();
  auto compiled =
      CompileTemplate(*root, expander.instanceCount(), registry, state_->shared, result.errors);
  // A compiled tree is not enough: an error from any earlier step also withholds the template.
  if (!compiled || !result.errors.empty()) return result;
  // The build function captures its own copy of `compiled`, so it can run after this call has
  // returned.
  result.value = engine::Template{
      compiled->nodes.front().name,
      [compiled](engine::GameObject& object) { compiled->Build(object); },
  };
  return result;
}

LoadResult TemplateLoader::LoadTemplate(std::string_view resourceName) {
  LoadResult result;
  const auto path = engine::Resources::Path(resourceName);
  // A name with no file returns before the status is set to Broken, with no errors and nothing
  // logged.
  if (!path) return result;
  const std::string file = std::string(resourceName) + path->extension().string();
  result.status = LoadStatus::Broken;
  if (const auto text = engine::ReadWholeFile(*path); !text) {
    result.errors.push_back({file, {}, "cannot be read"});
  } else if (TemplateResult parsed = Parse(*text, file); parsed.ok()) {
    result.status = LoadStatus::Loaded;
    result.value = std::move(parsed.value);
    return result;
  } else {
    result.errors = std::move(parsed.errors);
  }
  // `insert` reports true only for a new name, so a broken template is logged once per loader,
  // while its errors are returned on every call.
  if (state_->loggedBroken.insert(std::string(resourceName)).second) {
    std::string message = "template \"" + std::string(resourceName) +
                          "\" is broken and is treated as missing (" +
                          std::to_string(result.errors.size()) +
                          (result.errors.size() == 1 ? " error):" : " errors):");
    for (const TemplateError& e : result.errors) message += "\n" + e.ToString();
    engine::LogError("Levels", message);
  }
  return result;
}

std::optional<engine::Template> TemplateLoader::LoadLevel(int levelId) {
  // Level 7 is looked up as "Levels/7". Missing and broken levels both come back empty; call
  // LoadTemplate to tell them apart.
  return LoadTemplate("Levels/" + std::to_string(levelId)).value;
}

// Leaves `loggedBroken` alone, so a template already reported as broken is not logged again after
// a reload.
void TemplateLoader::ClearCache() {
  state_->pieces.clear();
  state_->shared.clear();
}

}  // namespace Qivo::levels
