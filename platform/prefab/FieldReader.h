#pragma once
// FieldReader: what a registered component type's field function reads its fields through.
// The field function runs twice for every component entry of a template, making the same calls:
//  - while the template is parsed, each read converts and checks its JSON value (wrong types,
//    failed checks and references that do not resolve become template errors) and keeps it;
//    nothing is written into the component passed in, which is a stand-in;
//  - each time the template is instantiated, each read writes its kept value into the new
//    component (a member or a setter), so building never fails half-way.
// So a field function reads the same keys whatever the values are and touches its component only
// through the reads. A field missing from the JSON leaves the component's default.
//
// Value types: float, int, bool, std::string, glm::vec3 ([x, y, z]), glm::vec4 as a colour
// ("#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] in 0..1) and lists of strings; enums and
// flag sets by name; references to objects of the same template by path; materials by name.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class Material;

class FieldContext;

// A check of a converted value: empty when it is fine, else what is wrong ("must be above zero").
template <class V>
using FieldCheck = std::function<std::string(const V&)>;

FieldCheck<float> AboveZero();
FieldCheck<float> AtLeast(float minimum);
FieldCheck<int> AtLeast(int minimum);
// From `minimum` to `maximum`, both included.
FieldCheck<float> Between(float minimum, float maximum);
FieldCheck<int> Between(int minimum, int maximum);

// One name of an enum or flag set as written in templates.
template <class E>
struct Named {
  std::string_view name;
  E value;
};

namespace detail {
template <class F>
concept Callable = requires {
  &std::remove_cvref_t<F>::operator();
};

template <class M>
struct ArgOf;
template <class C, class R, class A>
struct ArgOf<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct ArgOf<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
// The value type a one-argument setter lambda takes.
template <class F>
using SetterArg = typename ArgOf<decltype(&std::remove_cvref_t<F>::operator())>::type;
}  // namespace detail

class FieldReader {
 public:
  explicit FieldReader(FieldContext& context) : context_(&context) {}

  // True while the template is parsed (values are checked and kept, nothing is written).
  bool compiling() const;
  // Whether the entry has this field (the same answer in both runs).
  bool Has(std::string_view key) const;

  void Read(std::string_view key, float& target, FieldCheck<float> check = {});
  void Read(std::string_view key, int& target, FieldCheck<int> check = {});
  void Read(std::string_view key, bool& target);
  void Read(std::string_view key, std::string& target);
  void Read(std::string_view key, glm::vec3& target);
  void Read(std::string_view key, glm::vec4& colour);
  void Read(std::string_view key, std::vector<std::string>& target);

  // Reads through a setter taking one of the value types above.
  template <detail::Callable F>
  void Read(std::string_view key, F&& setter, FieldCheck<detail::SetterArg<F>> check = {}) {
    using V = detail::SetterArg<F>;
    static_assert(kSupported<V>,
                  "FieldReader reads float, int, bool, std::string, glm::vec3, "
                  "glm::vec4 (a colour) and std::vector<std::string>");
    AnyCheck anyCheck;
    if (check) anyCheck = [check](const std::any& v) { return check(std::any_cast<const V&>(v)); };
    if (const std::any* kept = Field(key, &ConvertAny<V>, anyCheck))
      setter(std::any_cast<const V&>(*kept));
  }

  // An enum by one of `names` (exact spelling).
  template <class E, std::size_t N>
  void ReadEnum(std::string_view key, E& target, const Named<E> (&names)[N]) {
    ReadEnum(
        key, [&target](E value) { target = value; }, names);
  }
  template <class E, std::size_t N, detail::Callable F>
  void ReadEnum(std::string_view key, F&& setter, const Named<E> (&names)[N]) {
    // The name table is only needed while parsing; building just takes the kept value.
    if (const std::any* kept =
            Field(key, compiling() ? NameConverter(Table(names), false) : nullptr, {}))
      setter(static_cast<E>(std::any_cast<uint64_t>(*kept)));
  }
  // A set of flags: a list of names (or a single name) whose values are or-ed together.
  template <class E, std::size_t N, detail::Callable F>
  void ReadFlags(std::string_view key, F&& setter, const Named<E> (&names)[N]) {
    if (const std::any* kept =
            Field(key, compiling() ? NameConverter(Table(names), true) : nullptr, {}))
      setter(static_cast<E>(std::any_cast<uint64_t>(*kept)));
  }

  // A reference to an object of the same template by its path from the template's root
  // ("Fruit/HalfA"; "." is the root itself; null leaves it unset). T is a component type found on
  // that object, or engine::GameObject. Resolved once the whole tree is built, before Awake.
  template <class T>
  void ReadRef(std::string_view key, engine::Ref<T>& target) {
    ReadRef<T>(key, [&target](T& found) { target = &found; });
  }
  // The same through a callback; T may also be engine::Transform here.
  template <class T, detail::Callable F>
  void ReadRef(std::string_view key, F&& onResolved) {
    std::function<void(T&)> call(std::forward<F>(onResolved));
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      Reference(key, nullptr, "an object", [call](engine::GameObject& go) { call(go); });
    } else if constexpr (std::is_same_v<T, engine::Transform>) {
      Reference(key, nullptr, "an object",
                [call](engine::GameObject& go) { call(go.transform()); });
    } else {
      static_assert(std::is_base_of_v<engine::Component, T>, "ReadRef needs a component type");
      Reference(
          key, [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
          TypeLabel(typeid(T)), [call](engine::GameObject& go) { call(*go.GetComponent<T>()); });
    }
  }

  // A material: a name from the "materials" tables of the template and the pieces it is in, a
  // colour ("#rrggbb") or an inline material object. Materials are shared by every instance.
  void ReadMaterial(std::string_view key,
                    const std::function<void(const std::shared_ptr<engine::Material>&)>& setter);

  // A value of the engine's own shape (a mesh, particle bursts): `convert` turns the JSON value
  // into the kept value, or returns an empty any and sets `error`. It runs at parse time only.
  using CustomConvert =
      std::function<std::any(const nlohmann::json& value, FieldReader& reader, std::string& error)>;
  template <class V, detail::Callable F>
  void ReadCustom(std::string_view key, CustomConvert convert, F&& apply) {
    auto bound = [this, convert = std::move(convert)](const nlohmann::json& v, std::string& e) {
      return convert(v, *this, e);
    };
    if (const std::any* kept = Field(key, bound, {})) apply(std::any_cast<const V&>(*kept));
  }

  // For custom converters: one object per key for the whole loader, made by `make` the first time
  // (meshes and materials shared by every entry that describes the same one).
  template <class T>
  std::shared_ptr<T> Shared(const std::string& cacheKey,
                            const std::function<std::shared_ptr<T>()>& make) {
    return std::static_pointer_cast<T>(SharedAny(cacheKey, [&make] { return make(); }));
  }

  // A problem with the entry as a whole (parse time only; ignored while building).
  void Fail(std::string message);

  // Builtin conversions, also for custom converters (false and `error` set when it does not fit).
  static bool Convert(const nlohmann::json& value, float& out, std::string& error);
  static bool Convert(const nlohmann::json& value, int& out, std::string& error);
  static bool Convert(const nlohmann::json& value, bool& out, std::string& error);
  static bool Convert(const nlohmann::json& value, std::string& out, std::string& error);
  static bool Convert(const nlohmann::json& value, glm::vec3& out, std::string& error);
  static bool Convert(const nlohmann::json& value, glm::vec4& colour, std::string& error);
  static bool Convert(const nlohmann::json& value, std::vector<std::string>& out,
                      std::string& error);

 private:
  using Converter = std::function<std::any(const nlohmann::json&, std::string& error)>;
  using AnyCheck = std::function<std::string(const std::any&)>;
  using NameTable = std::vector<std::pair<std::string, uint64_t>>;

  template <class V>
  static constexpr bool kSupported =
      std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, bool> ||
      std::is_same_v<V, std::string> || std::is_same_v<V, glm::vec3> ||
      std::is_same_v<V, glm::vec4> || std::is_same_v<V, std::vector<std::string>>;

  template <class V>
  static std::any ConvertAny(const nlohmann::json& value, std::string& error) {
    V out{};
    if (!Convert(value, out, error)) return {};
    return std::any(std::move(out));
  }
  template <class E, std::size_t N>
  static NameTable Table(const Named<E> (&names)[N]) {
    NameTable table;
    for (const auto& n : names)
      table.emplace_back(std::string(n.name), static_cast<uint64_t>(n.value));
    return table;
  }
  static Converter NameConverter(NameTable names, bool flags);
  static std::string TypeLabel(const std::type_info& type);

  // Parse time: converts and checks the value of `key` and keeps it; returns null. Build time:
  // the kept value, or null when the entry has no such field.
  const std::any* Field(std::string_view key, const Converter& convert, const AnyCheck& check);
  void Reference(std::string_view key, bool (*test)(const engine::Component&),
                 std::string typeLabel, std::function<void(engine::GameObject&)> resolve);
  std::shared_ptr<void> SharedAny(const std::string& cacheKey,
                                  const std::function<std::shared_ptr<void>()>& make);

  FieldContext* context_;
};

}  // namespace engine
