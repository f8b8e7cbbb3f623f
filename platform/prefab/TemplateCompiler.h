#pragma once
// TemplateCompiler: the last parse step. It runs every component entry of an expanded tree
// through its registered field function (converting and checking each value, resolving each
// reference), reports unknown components and fields, and produces a CompiledTemplate: the nodes in
// hierarchy order with their kept values, which builds the scene objects without further checks.
// Private to platform/prefab.

#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/FieldContext.h"
#include "platform/prefab/TemplateError.h"
#include "platform/prefab/TemplateSpec.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;

// Objects shared by every template a loader makes (meshes, inline materials), by description.
using SharedCache = std::map<std::string, std::shared_ptr<void>, std::less<>>;

class CompiledTemplate {
 public:
  struct Component {
    std::shared_ptr<const ComponentRegistry::Entry> entry;
    bool enabled = true;
    KeptFields fields;
  };
  struct Node {
    std::string name;
    int parent = -1;  // index into nodes; -1 for the root
    bool active = true;
    int layer = 0;
    std::string tag;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Component> components;
  };

  // Parents before children, in hierarchy order; nodes[0] is the root.
  std::vector<Node> nodes;

  // Builds the whole tree into `root` (made by engine::Instantiate, which holds Awake back until
  // the build returns): objects, components, fields, then the references between them.
  void Build(engine::GameObject& root) const;
};

// Compiles `root` (with `instanceCount` template instances) against `registry`; null when any
// error was found, every one of them added to `errors`. Needs a current World: each component
// type used is constructed once as a stand-in.
std::shared_ptr<const CompiledTemplate> CompileTemplate(const NodeSpec& root, int instanceCount,
                                                        const ComponentRegistry& registry,
                                                        SharedCache& shared,
                                                        std::vector<TemplateError>& errors);

}  // namespace engine
