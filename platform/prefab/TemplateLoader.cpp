/*
 * Turns JSON text, a parsed document or a named resource into an engine::Template, or into the
 * errors that stopped it. LoadTemplate reads the resource and passes its text to Parse, which
 * passes the document to FromJson, which runs Build inside a guard against JSON exceptions. Build
 * expands pieces into one object tree and then compiles that tree, gathering errors from both
 * steps in one list. The state kept between calls is the piece cache, the cache shared by compiled
 * templates and the names already logged.
 */
#include "platform/prefab/TemplateLoader.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/prefab/MaterialTable.h"
#include "platform/prefab/TemplateCompiler.h"
#include "platform/prefab/TemplateExpander.h"
#include "platform/prefab/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <utility>

namespace engine {

using Json = nlohmann::json;

namespace {

// Joins the names from index `from` on with slashes: {"Level", "Box", "Lid"} from 1 gives
// "Box/Lid". An index at or past the end gives an empty path.
std::string JoinNames(const std::vector<std::string>& names, size_t from) {
  std::string path;
  for (size_t i = from; i < names.size(); ++i) path += (path.empty() ? "" : "/") + names[i];
  return path;
}

}  // namespace

struct TemplateLoader::State {
  TemplateLoaderConfig config;
  std::map<std::string, std::shared_ptr<const PieceSource>, std::less<>> pieces;
  SharedCache shared;
  std::set<std::string, std::less<>> loggedBroken;

  // Failures are cached like successes: a missing or broken piece gets an entry too, and its file
  // is not tried again until ClearCache. Nothing is reported here; the problems travel inside the
  // returned source.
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
      JsonFailure failure;
      std::optional<Json> document;
      if (!text) {
        source->errors.push_back("cannot be read");
      } else if (!(document = ParseTemplateJson(*text, failure))) {
        source->errors.push_back(std::move(failure.message));
        // The piece's root takes the using object's name, so the path starts below it.
        source->errorPath = JoinNames(failure.objects, 1);
      } else {
        // Must run before the document is moved from below, since the iterator points into it. A
        // document that is not an object has no "materials" to find and passes through.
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

// Defined here because unique_ptr needs the complete State to delete it.
TemplateLoader::~TemplateLoader() = default;

TemplateResult TemplateLoader::Parse(std::string_view text, std::string_view file) {
  JsonFailure failure;
  const std::optional<Json> document = ParseTemplateJson(text, failure);
  if (!document) {
    // The path starts at the root here, unlike in Piece, where the root's name is dropped.
    return {std::nullopt,
            {{std::string(file), JoinNames(failure.objects, 0), std::move(failure.message)}}};
  }
  return FromJson(*document, file);
}

TemplateResult TemplateLoader::FromJson(const Json& document, std::string_view file) {
  try {
    return Build(document, file);
  } catch (const Json::exception& error) {
    // The expander and the compiler turn the library's errors into errors at their object; one
    // that still gets here is told about the file rather than ending the game.
    return {std::nullopt, {{std::string(file), {}, JsonErrorText(error)}}};
  }
}

// The value is set only at the very end, so every earlier return leaves ok() false.
TemplateResult TemplateLoader::Build(const Json& document, std::string_view file) {
  const std::string fileName(file);
  TemplateResult result;
  if (!document.is_object()) {
    result.errors.push_back(
        {fileName, {}, "a template is a JSON object, got " + JsonKind(document)});
    return result;
  }
  // The table parser reports plain strings, so they are collected apart and given the file name
  // afterwards. Scope refers to a table by pointer, so `materials` has to stay alive until the
  // compile below is over.
  std::vector<std::string> materialErrors;
  MaterialTable materials;
  if (const auto it = document.find("materials"); it != document.end())
    materials = MaterialTable::Parse(*it, materialErrors);
  for (std::string& e : materialErrors) result.errors.push_back({fileName, {}, std::move(e)});

  const engine::LayerTable* layers = state_->config.layers;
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
  // One material error from above is enough to refuse a template that compiled.
  if (!compiled || !result.errors.empty()) return result;
  // The lambda holds its own copy of `compiled`, so the template can still be built after this
  // call's locals are gone.
  result.value = engine::Template{
      compiled->nodes.front().name,
      [compiled](engine::GameObject& object) { compiled->Build(object); },
  };
  return result;
}

LoadResult TemplateLoader::LoadTemplate(std::string_view resourceName) {
  LoadResult result;
  const auto path = engine::Resources::Path(resourceName);
  if (!path) return result;
  const std::string file = std::string(resourceName) + path->extension().string();
  // Set before reading, so the failure branches only fill in errors and the success branch
  // overrides it. The earlier return keeps the default, Missing, with no error and no log.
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
  // insert reports true only for a new name, so later loads of the same broken resource return
  // their errors without logging them.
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

// The logged names are kept, so a resource that is still broken after a reload is not logged
// again. Do not call this during a parse: the piece cache may be the only owner of documents that
// specs point into.
void TemplateLoader::ClearCache() {
  state_->pieces.clear();
  state_->shared.clear();
}

}  // namespace engine
