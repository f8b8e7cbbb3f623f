/*
 * Keeps component types by name in a sorted map, hands out shared read-only entries, and fills the
 * default registry with the engine's types on first use.
 */
#include "platform/prefab/ComponentRegistry.h"

#include "platform/prefab/EngineComponents.h"

namespace engine {

void ComponentRegistry::AddEntry(Entry entry) {
  assert(!entry.name.empty() && "a component type needs a name");
  assert(!entries_.contains(entry.name) && "component type name registered twice");
  // Copied first, because building the shared entry moves `entry` away, name included, before
  // emplace gets to use the key.
  std::string name = entry.name;
  entries_.emplace(std::move(name), std::make_shared<const Entry>(std::move(entry)));
}

std::shared_ptr<const ComponentRegistry::Entry> ComponentRegistry::Find(
    std::string_view typeName) const {
  const auto it = entries_.find(typeName);
  return it == entries_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

ComponentRegistry& ComponentRegistry::Default() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace engine
