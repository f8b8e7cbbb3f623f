#pragma once
// ComponentRegistry: the component types templates may name, each with a factory and the
// function that reads its fields. One short call registers a type, the engine's own and the
// game's alike (the game registers its types from content/):
//   registry.Add<engine::Rigidbody>("Rigidbody", [](engine::Rigidbody& body, FieldReader& f) {
//     f.Read("mass", [&](float v) { body.SetMass(v); }, AboveZero());
//   });
//   registry.Add<Door>("Door", [](Door& c, FieldReader& f) {
//     f.Read("openSound", c.openSound);
//     f.ReadRef("hinge", c.hinge);
//   });
// See FieldReader for how the field function runs. While a template is parsed, each type used is
// default-constructed once, unattached, as a stand-in for its field function and for checking the
// type of references; constructors must therefore not reach for their object.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/prefab/FieldReader.h"

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    const std::type_info* type = nullptr;
    // Adds a new component of the type to `object`.
    std::function<engine::Component*(engine::GameObject& object)> add;
    // A default-constructed one, attached to nothing (the parse-time stand-in).
    std::function<std::unique_ptr<engine::Component>()> makeStandIn;
    std::function<void(engine::Component&, FieldReader&)> readFields;
  };

  // Registers `T` under `typeName`; each name is registered once.
  template <class T, class F>
  void Add(std::string typeName, F&& fields) {
    static_assert(std::is_base_of_v<engine::Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "templates create components by default");
    Entry entry;
    entry.name = std::move(typeName);
    entry.type = &typeid(T);
    entry.add = [](engine::GameObject& object) -> engine::Component* {
      return object.AddComponent<T>();
    };
    entry.makeStandIn = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
    entry.readFields = [fn = std::function<void(T&, FieldReader&)>(std::forward<F>(fields))](
                           engine::Component& component, FieldReader& reader) {
      fn(static_cast<T&>(component), reader);
    };
    AddEntry(std::move(entry));
  }
  // A type without fields.
  template <class T>
  void Add(std::string typeName) {
    Add<T>(std::move(typeName), [](T&, FieldReader&) {});
  }

  // Null when no type has that name.
  std::shared_ptr<const Entry> Find(std::string_view typeName) const;
  bool Contains(std::string_view typeName) const { return Find(typeName) != nullptr; }
  // Registered names in alphabetical order.
  std::vector<std::string> Names() const;

  // The registrations of the running game: the engine's components from the start; the game
  // adds its own at start-up, before the first template loads.
  static ComponentRegistry& Default();

 private:
  void AddEntry(Entry entry);

  std::map<std::string, std::shared_ptr<const Entry>, std::less<>> entries_;
};

}  // namespace engine
