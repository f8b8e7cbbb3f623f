#pragma once
// The object tree of a template after its pieces are expanded and their overrides applied, before
// the component fields are compiled. Private to platform/prefab. JSON values point into documents
// the loader keeps alive for the whole compile.

#include "platform/prefab/MaterialTable.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

// A file taking part in a template: the level itself, or one use of a piece inside it. Material
// names resolve in its table first, then in the tables of the files around it.
struct Scope {
  std::string file;
  const MaterialTable* materials = nullptr;
  const Scope* outer = nullptr;
};

struct FieldSpec {
  std::string key;
  const nlohmann::json* value = nullptr;
  const Scope* scope = nullptr;  // where the value was written (a piece, or a level's override)
};

struct ComponentSpec {
  std::string type;
  bool enabled = true;
  std::vector<FieldSpec> fields;
  const Scope* scope = nullptr;  // where the entry was written
  int home = 0;                  // the template instance whose root its paths start from
};

struct TransformSpec {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
};

struct NodeSpec {
  std::string name;
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  TransformSpec transform;
  std::vector<ComponentSpec> components;
  std::vector<NodeSpec> children;
  std::vector<int> instances;  // template instances rooted here (the level, pieces)
};

}  // namespace engine
