#include "platform/prefab/TemplateCompiler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefab/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

using Json = nlohmann::json;

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// One node of the tree while it is compiled. It points into the caller's NodeSpec tree, which must
// stay alive and unchanged until the compile ends.
struct FlatNode {
  const NodeSpec* spec = nullptr;
  int parent = -1;
  std::vector<int> children;
  std::string path;
  std::vector<std::shared_ptr<const ComponentRegistry::Entry>> entries;  // per component, or null
};

// Everything one compile shares: the flat tree, the stand-ins and the error list.
struct CompileState {
  std::vector<FlatNode> flat;
  // Maps an instance number to the index of its root node, where the paths written in that
  // instance start. Flatten fills it in.
  std::vector<int> instanceRoot;
  std::map<const ComponentRegistry::Entry*, std::unique_ptr<engine::Component>> standIns;
  SharedCache* shared = nullptr;
  std::vector<TemplateError>* errors = nullptr;

  engine::Component& StandIn(const ComponentRegistry::Entry& entry) {
    auto& slot = standIns[&entry];
    if (!slot) slot = entry.makeStandIn();
    return *slot;
  }
  void Add(TemplateError error) {
    if (std::find(errors->begin(), errors->end(), error) == errors->end())
      errors->push_back(std::move(error));
  }
};

// Adds the node before its children, so a parent's index is always lower than theirs; Build needs
// this to find each parent already made. Paths include the root's name, as in "car/body/wheel".
void Flatten(const NodeSpec& node, int parent, const std::string& parentPath, CompileState& s) {
  const int index = static_cast<int>(s.flat.size());
  FlatNode& flat = s.flat.emplace_back();
  flat.spec = &node;
  flat.parent = parent;
  flat.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  if (parent >= 0) s.flat[parent].children.push_back(index);
  // One node can be the root of several instances. The numbers index instanceRoot directly, so
  // they must lie below the instanceCount given to CompileTemplate.
  for (int instance : node.instances) s.instanceRoot[instance] = index;
  const std::string path = flat.path;  // `flat` may move as children are added
  for (const NodeSpec& child : node.children) Flatten(child, index, path, s);
}

// Serves one component's field function during the compile. Only Value marks a field as read, and
// ReportUnread later treats the unmarked ones as unknown.
class CompileContext final : public FieldContext {
 public:
  CompileContext(CompileState& state, int node, const ComponentSpec& spec, KeptFields& kept)
      : state_(state), node_(node), spec_(spec), kept_(kept), read_(spec.fields.size(), false) {}

  // Fields the field function never asked for.
  void ReportUnread() {
    for (size_t i = 0; i < spec_.fields.size(); ++i) {
      if (read_[i]) continue;
      const FieldSpec& f = spec_.fields[i];
      state_.Add({f.scope->file, state_.flat[node_].path,
                  "component " + Quoted(spec_.type) + ": unknown field " + Quoted(f.key)});
    }
  }

  bool compiling() const override { return true; }
  // Does not mark the field as read: a field function that only asks whether a field is there
  // still gets it reported as unknown.
  bool Has(std::string_view key) const override { return FindField(key) >= 0; }

  const Json* Value(std::string_view key) override {
    const int i = FindField(key);
    if (i < 0) return nullptr;
    read_[i] = true;
    return spec_.fields[i].value;
  }
  void Keep(std::string_view key, std::any value) override {
    kept_.values.emplace_back(std::string(key), std::move(value));
  }
  void Error(std::string_view key, std::string message) override {
    // An error about a field names the file where that field was written, which can differ from
    // the component's. With an empty key, or a field that is absent, the component's own file is
    // used.
    const int i = key.empty() ? -1 : FindField(key);
    const Scope* scope = i >= 0 ? spec_.fields[i].scope : spec_.scope;
    std::string text = "component " + Quoted(spec_.type) + ": ";
    if (!key.empty()) text += "field " + Quoted(key) + ": ";
    state_.Add({scope->file, state_.flat[node_].path, text + message});
  }

  int ResolvePath(std::string_view path, bool (*test)(const engine::Component&),
                  const std::string& typeLabel, std::string& error) override {
    // Paths start at the root of the instance the component belongs to, not at the component's own
    // object, and lead only downwards. "body/wheel" is the root's child "body", then its child
    // "wheel"; "." is the root itself.
    const int base = state_.instanceRoot[spec_.home];
    assert(base >= 0 && "every template instance has a root node");
    int node = base;
    if (path != ".") {
      std::string_view rest = path;
      while (node >= 0) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // Catches an empty path, a doubled slash and a trailing one: after "body/" the rest is
        // empty on the second round.
        if (name.empty()) {
          error = "the path " + Quoted(path) + " has an empty name in it";
          return -1;
        }
        int next = -1;
        for (int child : state_.flat[node].children) {
          if (state_.flat[child].spec->name == name) {
            next = child;
            break;
          }
        }
        node = next;
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
      }
      if (node < 0) {
        error = "no object at " + Quoted(path) + " under " + Quoted(state_.flat[base].spec->name);
        return -1;
      }
    }
    if (!test) return node;
    const FlatNode& target = state_.flat[node];
    for (const auto& entry : target.entries)
      if (entry && test(state_.StandIn(*entry))) return node;
    error = "the object at " + Quoted(path) + " has no " + typeLabel;
    return -1;
  }

  std::shared_ptr<engine::Material> NamedMaterial(std::string_view key,
                                                  std::string_view name) override {
    const int i = FindField(key);
    // Searches from the scope where the field was written outwards, so a material in an inner
    // scope hides one of the same name further out.
    for (const Scope* scope = i >= 0 ? spec_.fields[i].scope : spec_.scope; scope;
         scope = scope->outer) {
      if (!scope->materials) continue;
      if (auto material = scope->materials->Find(name)) return material;
    }
    return nullptr;
  }

  std::shared_ptr<void> Shared(const std::string& cacheKey,
                               const std::function<std::shared_ptr<void>()>& make) override {
    // The cache belongs to the caller and can outlast this compile. A null result is not
    // remembered, so make runs again at the next request. The pointer has no type, so a key must
    // never stand for two different types.
    auto& slot = (*state_.shared)[cacheKey];
    if (!slot) slot = make();
    return slot;
  }

  const std::any* Kept(std::string_view) const override { return nullptr; }
  void Defer(int, std::function<void(engine::GameObject&)>) override {}

 private:
  int FindField(std::string_view key) const {
    for (size_t i = 0; i < spec_.fields.size(); ++i)
      if (spec_.fields[i].key == key) return static_cast<int>(i);
    return -1;
  }

  CompileState& state_;
  int node_;
  const ComponentSpec& spec_;
  KeptFields& kept_;
  std::vector<bool> read_;
};

// Serves the kept values while objects are built. Reading, checking and path lookup were done by
// the compile, so those calls do nothing or return null or -1 here.
class BuildContext final : public FieldContext {
 public:
  struct Pending {
    int node;
    std::function<void(engine::GameObject&)> resolve;
  };

  // Must point at the current component's values before its field function runs; Has and Kept use
  // it without a null check.
  const KeptFields* fields = nullptr;
  std::vector<Pending> pending;

  bool compiling() const override { return false; }
  bool Has(std::string_view key) const override { return fields->Find(key) != nullptr; }
  const Json* Value(std::string_view) override { return nullptr; }
  void Keep(std::string_view, std::any) override {}
  void Error(std::string_view, std::string) override {}
  int ResolvePath(std::string_view, bool (*)(const engine::Component&), const std::string&,
                  std::string&) override {
    return -1;
  }
  std::shared_ptr<engine::Material> NamedMaterial(std::string_view, std::string_view) override {
    return nullptr;
  }
  std::shared_ptr<void> Shared(const std::string&,
                               const std::function<std::shared_ptr<void>()>&) override {
    return nullptr;
  }
  const std::any* Kept(std::string_view key) const override { return fields->Find(key); }
  void Defer(int node, std::function<void(engine::GameObject&)> resolve) override {
    pending.push_back({node, std::move(resolve)});
  }
};

}  // namespace

// The template is only read, and what changes lives in local variables, so it can be built many
// times. The given object becomes node 0 and takes over its name, layer, tag and transform.
void CompiledTemplate::Build(engine::GameObject& root) const {
  std::vector<engine::GameObject*> made(nodes.size(), nullptr);
  BuildContext context;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    engine::GameObject* object =
        i == 0 ? &root : engine::GameObject::Create(node.name, made[node.parent]);
    if (i == 0) object->SetName(node.name);
    made[i] = object;
    object->SetLayer(node.layer);
    object->SetTag(node.tag);
    engine::Transform& t = object->transform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    // Before its components exist, so an inactive object wakes none of them.
    if (!node.active) object->SetActive(false);
    for (const Component& component : node.components) {
      engine::Component* made_component = component.entry->add(*object);
      if (!component.enabled) made_component->SetEnabled(false);
      context.fields = &component.fields;
      FieldReader reader(context);
      component.entry->readFields(*made_component, reader);
    }
  }
  // Waits until every object exists, since a reference may point forward: while node 1 reads its
  // fields, made[3] is still null.
  for (const auto& pending : context.pending) pending.resolve(*made[pending.node]);
}

// Carries on after an error so that one run reports as many as it can, and returns null at the end
// if the list has grown.
std::shared_ptr<const CompiledTemplate> CompileTemplate(const NodeSpec& root, int instanceCount,
                                                        const ComponentRegistry& registry,
                                                        SharedCache& shared,
                                                        std::vector<TemplateError>& errors) {
  const size_t errorsBefore = errors.size();
  CompileState state;
  state.shared = &shared;
  state.errors = &errors;
  state.instanceRoot.assign(static_cast<size_t>(instanceCount), -1);
  Flatten(root, -1, {}, state);

  // Types first, so references can look at every object's components.
  for (FlatNode& node : state.flat) {
    for (const ComponentSpec& c : node.spec->components) {
      auto entry = registry.Find(c.type);
      if (!entry) state.Add({c.scope->file, node.path, "unknown component " + Quoted(c.type)});
      // A null is pushed for an unknown type too, which keeps entries in step with the spec's
      // components. The loop below skips it.
      node.entries.push_back(std::move(entry));
    }
  }

  auto compiled = std::make_shared<CompiledTemplate>();
  compiled->nodes.reserve(state.flat.size());
  for (size_t i = 0; i < state.flat.size(); ++i) {
    const FlatNode& flat = state.flat[i];
    const NodeSpec& spec = *flat.spec;
    CompiledTemplate::Node& node = compiled->nodes.emplace_back();
    node.name = spec.name;
    node.parent = flat.parent;
    node.active = spec.active;
    node.layer = spec.layer;
    node.tag = spec.tag;
    node.position = spec.transform.position;
    node.rotation = engine::QuatFromEuler(spec.transform.rotation);
    node.scale = spec.transform.scale;
    for (size_t c = 0; c < spec.components.size(); ++c) {
      if (!flat.entries[c]) continue;
      CompiledTemplate::Component& component = node.components.emplace_back();
      component.entry = flat.entries[c];
      component.enabled = spec.components[c].enabled;
      // Refers straight to the kept fields inside the compiled node, so it must not be used after
      // this round, when growing the component list could move them.
      CompileContext context(state, static_cast<int>(i), spec.components[c], component.fields);
      FieldReader reader(context);
      try {
        component.entry->readFields(state.StandIn(*component.entry), reader);
        // Skipped when the field function throws, because the fields it had not reached yet would
        // be reported as unknown.
        context.ReportUnread();
      } catch (const Json::exception& error) {
        // A JSON library error in a field function is that component's error, not a crash.
        context.Error({}, JsonErrorText(error));
      }
    }
  }
  if (errors.size() != errorsBefore) return nullptr;
  return compiled;
}

}  // namespace engine
