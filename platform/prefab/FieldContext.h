#pragma once
// FieldContext: the loader's side of a FieldReader, private to platform/prefab. The template
// compiler implements it for the parse-time run of a field function (look values up, keep
// conversions, report errors, resolve paths) and the builder for the run on a new component
// (hand the kept values back, queue references until the tree is complete).

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Material;

// How a JSON value reads in an error message: "the string \"wood\"", "a list of 2", "null".
std::string JsonKind(const nlohmann::json& value);
// "expected <what>, got <JsonKind(got)>".
std::string Expected(std::string_view what, const nlohmann::json& got);

// The converted fields of one component entry, in the order they were read.
struct KeptFields {
  std::vector<std::pair<std::string, std::any>> values;

  const std::any* Find(std::string_view key) const {
    for (const auto& [k, v] : values)
      if (k == key) return &v;
    return nullptr;
  }
};

class FieldContext {
 public:
  virtual ~FieldContext() = default;

  virtual bool compiling() const = 0;
  virtual bool Has(std::string_view key) const = 0;

  // ---- Parse time ----
  // The JSON value of `key` (marking it read), or null when the entry has none.
  virtual const nlohmann::json* Value(std::string_view key) = 0;
  virtual void Keep(std::string_view key, std::any value) = 0;
  // An error about field `key` (empty: the entry as a whole).
  virtual void Error(std::string_view key, std::string message) = 0;
  // The node index `path` leads to from the entry's template root, or -1 with `error` set; with a
  // `test`, the node must carry a component that passes it.
  virtual int ResolvePath(std::string_view path, bool (*test)(const engine::Component&),
                          const std::string& typeLabel, std::string& error) = 0;
  // A material named in the tables visible from where field `key` was written; null when none.
  virtual std::shared_ptr<engine::Material> NamedMaterial(std::string_view key,
                                                          std::string_view name) = 0;
  virtual std::shared_ptr<void> Shared(const std::string& cacheKey,
                                       const std::function<std::shared_ptr<void>()>& make) = 0;

  // ---- Build time ----
  virtual const std::any* Kept(std::string_view key) const = 0;
  // Calls `resolve` with the object of node `node` once the whole tree exists.
  virtual void Defer(int node, std::function<void(engine::GameObject&)> resolve) = 0;
};

}  // namespace engine
