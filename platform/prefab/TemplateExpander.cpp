/*
 * Expands a JSON template document into one NodeSpec tree by recursive descent. ReadNode guards
 * each object, and ReadNodeFields either reads it in place or hands it to ExpandPiece, which reads
 * the piece's document through ReadNode again and then lays the using node's changes over the
 * result. Component field values stay unconverted, as pointers into their JSON document paired
 * with the Scope they were written in. Problems go to the shared error list and reading carries on
 * where it can, so a returned tree may still have errors against it.
 */
#include "platform/prefab/TemplateExpander.h"

#include "platform/core/LayerMask.h"
#include "platform/io/JsonNesting.h"
#include "platform/prefab/FieldContext.h"
#include "platform/prefab/FieldReader.h"
#include "platform/prefab/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {

using Json = nlohmann::json;

namespace {

// An empty parent gives the bare name, so a root's path has no leading "/": "" and "Level7" give
// "Level7", then "Level7" and "Fruit2" give "Level7/Fruit2".
std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool OneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The first descendant along `path` ("HalfA/Face"), searching each level in sibling order.
NodeSpec* FindDescendant(NodeSpec& root, std::string_view path) {
  NodeSpec* node = &root;
  while (!path.empty()) {
    // For "HalfA/Face" the first pass looks for "HalfA" and leaves "Face"; the second finds no
    // slash, takes the whole rest as the name and leaves an empty path, which ends the loop.
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    NodeSpec* next = nullptr;
    // The first sibling with the name wins and there is no backtracking: with two children "HalfA"
    // of which only the second has a "Face", "HalfA/Face" is not found.
    for (NodeSpec& child : node->children) {
      if (child.name == name) {
        next = &child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

}  // namespace

// The error list is held by reference, so it must outlive the expander.
TemplateExpander::TemplateExpander(Settings settings, std::vector<TemplateError>& errors)
    : settings_(std::move(settings)), errors_(errors) {}

// The tree points into `document` and its scope points at `materials`, and neither is copied or
// held here, so the caller must keep both alive as long as the tree is used.
std::optional<NodeSpec> TemplateExpander::Expand(const Json& document,
                                                 const MaterialTable& materials,
                                                 const std::string& file) {
  const Scope& scope = scopes_.emplace_back(Scope{file, &materials, nullptr});
  // The counter is not reset between calls, so only the first document expanded gets instance 0.
  const int home = nextInstance_++;
  NodeSpec root;
  if (!ReadNode(document, scope, home, {}, nullptr, true, root)) return std::nullopt;
  // The document's own instance goes in front of those ExpandPiece added. If the root uses piece
  // A, whose root uses piece B, the numbers are 0, 1 and 2 and the list ends as 0, 2, 1.
  root.instances.insert(root.instances.begin(), home);
  return root;
}

void TemplateExpander::Error(const Scope& scope, const std::string& path, std::string message) {
  Error(scope.file, path, std::move(message));
}

// Takes the file by name for problems that belong to a piece's file before any Scope exists for
// it.
void TemplateExpander::Error(const std::string& file, const std::string& path,
                             std::string message) {
  TemplateError error{file, path, std::move(message)};
  // An error equal in file, path and message is listed once, as when two siblings share a name and
  // the same mistake.
  if (std::find(errors_.begin(), errors_.end(), error) == errors_.end())
    errors_.push_back(std::move(error));
}

// Returns false when the object has to be dropped; `out` may then be partly filled and must be
// discarded. `home` is the instance whose text contains the node, and `nameOverride`, when set,
// replaces the name written there.
bool TemplateExpander::ReadNode(const Json& node, const Scope& scope, int home,
                                const std::string& parentPath, const std::string* nameOverride,
                                bool documentRoot, NodeSpec& out) {
  try {
    return ReadNodeFields(node, scope, home, parentPath, nameOverride, documentRoot, out);
  } catch (const Json::exception& error) {
    // Nothing here should make the JSON library throw; if something does, it is this object's
    // error rather than the end of the game.
    Error(scope, Join(parentPath, out.name.empty() ? "?" : out.name), JsonErrorText(error));
    return false;
  }
}

bool TemplateExpander::ReadNodeFields(const Json& node, const Scope& scope, int home,
                                      const std::string& parentPath,
                                      const std::string* nameOverride, bool documentRoot,
                                      NodeSpec& out) {
  if (!node.is_object()) {
    Error(scope, parentPath, Expected("an object", node));
    return false;
  }
  // The "piece" key alone decides the case, before the name and key checks below, because a piece
  // use may leave out its name and allows "overrides".
  if (node.contains("piece"))
    return ExpandPiece(node, scope, home, parentPath, nameOverride, documentRoot, out);

  std::string path;
  // The name is checked even when an override will replace it, so a wrong type in a piece's file
  // is still reported. A bad or absent name becomes "?" instead of failing, which lets the rest of
  // the object be checked too.
  if (const auto it = node.find("name"); it != node.end() && !it->is_string()) {
    Error(scope, Join(parentPath, "?"), "\"name\": " + Expected("a string", *it));
    out.name = "?";
  } else if (it != node.end()) {
    out.name = it->get<std::string>();
  } else if (!nameOverride) {
    Error(scope, Join(parentPath, "?"), "an object needs a \"name\"");
    out.name = "?";
  }
  if (nameOverride) out.name = *nameOverride;
  path = Join(parentPath, out.name);
  // A "/" separates the names in override paths and error paths, so FindDescendant could not reach
  // a child with one in its name.
  if (out.name.empty() || out.name.find('/') != std::string::npos)
    Error(scope, path, "an object's name must not be empty nor contain \"/\"");

  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (OneOf(key, {"name", "active", "layer", "tag", "transform", "components", "children"}))
      continue;
    // A "materials" table is accepted at the root of a document or piece only; on any other object
    // it is an unknown key.
    if (documentRoot && key == "materials") continue;
    Error(scope, path, "unknown key " + Quoted(key));
  }
  ReadCommon(node, scope, path, out);
  if (const auto it = node.find("components"); it != node.end())
    ReadComponents(*it, scope, home, path, out.components);
  if (const auto it = node.find("children"); it != node.end())
    ReadChildren(*it, scope, home, path, out.children);
  return true;
}

bool TemplateExpander::ExpandPiece(const Json& node, const Scope& scope, int home,
                                   const std::string& parentPath, const std::string* nameOverride,
                                   bool documentRoot, NodeSpec& out) {
  // The const operator[] needs the key to exist, which ReadNodeFields has checked before calling.
  const Json& pieceValue = node["piece"];
  const auto nameIt = node.find("name");
  std::string givenName;
  if (nameIt != node.end()) {
    if (nameIt->is_string()) {
      givenName = nameIt->get<std::string>();
    } else {
      Error(scope, parentPath, "\"name\": " + Expected("a string", *nameIt));
    }
  }
  // The name from an outer use beats the one written here, and this one beats the name of the
  // piece's own root. An empty name counts as none given, so the piece's name stays.
  if (nameOverride) givenName = *nameOverride;
  if (!pieceValue.is_string() || pieceValue.get_ref<const std::string&>().empty()) {
    Error(scope, Join(parentPath, givenName.empty() ? "?" : givenName),
          "\"piece\": " + Expected("a piece name", pieceValue));
    return false;
  }
  const std::string& piece = pieceValue.get_ref<const std::string&>();
  // Until the piece is read its root's name is unknown, so an unnamed use is reported under the
  // piece's name; the final path is worked out again after expansion.
  const std::string usePath = Join(parentPath, givenName.empty() ? piece : givenName);

  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (OneOf(key, {"piece", "name", "active", "layer", "tag", "transform", "components",
                    "children", "overrides"}))
      continue;
    if (documentRoot && key == "materials") continue;
    Error(scope, usePath, "unknown key " + Quoted(key));
  }

  // Only pieces still being expanded are in the chain, so using one piece twice side by side is no
  // cycle. If A uses B and B uses A, the chain holds A and B and the message reads "A -> B -> A".
  // Without this check the recursion would not end.
  if (std::find(expanding_.begin(), expanding_.end(), piece) != expanding_.end()) {
    std::string chain;
    for (const std::string& p : expanding_) chain += p + " -> ";
    Error(scope, usePath, "piece cycle: " + chain + piece);
    return false;
  }
  std::shared_ptr<const PieceSource> source = settings_.pieces(piece);
  if (!source || source->missing) {
    Error(scope, usePath, "no piece " + Quoted(piece));
    return false;
  }
  // The finished tree points into this piece's document and its scope at the materials, so the
  // source is kept for the expander's lifetime.
  held_.push_back(source);
  // A piece's own problems are told once, at its first use.
  if (!source->errors.empty() && reportedPieces_.insert(piece).second)
    for (const std::string& e : source->errors)
      Error(source->file, source->errorPath.empty() ? usePath : Join(usePath, source->errorPath),
            e);
  // Listed errors alone do not stop the expansion: a piece with a document is still expanded, and
  // only a null document drops the object.
  if (!source->document) return false;

  // Nodes from the piece get a scope of their own, so their errors name the piece's file; the last
  // member links back to the scope of the use.
  const Scope& pieceScope = scopes_.emplace_back(Scope{source->file, &source->materials, &scope});
  // The number is taken before the piece is read and is not given back on failure, so an instance
  // may end up with no node.
  const int pieceHome = nextInstance_++;
  expanding_.push_back(piece);
  // The piece's root takes the using node's place instead of becoming its child, hence the same
  // parent path and an unchanged depth. ReadNode turns JSON exceptions into false, so the pop
  // below still runs after one.
  const bool expanded = ReadNode(*source->document, pieceScope, pieceHome, parentPath,
                                 givenName.empty() ? nullptr : &givenName, true, out);
  expanding_.pop_back();
  if (!expanded) return false;
  // Added after the recursion, so when a piece's root is itself a piece use, the inner instance
  // comes before the outer one.
  out.instances.push_back(pieceHome);

  const std::string path = Join(parentPath, out.name);
  // Only the keys present on the use are written, so whatever it leaves out keeps the piece's
  // value.
  ReadCommon(node, scope, path, out);
  // Overrides run before the use's own components and children are appended, so they can match
  // only what came from the piece. With one component of a type in the piece and another added by
  // the use, the reverse order would find two and refuse the override.
  if (const auto it = node.find("overrides"); it != node.end())
    ApplyOverrides(*it, scope, path, piece, out);
  if (const auto it = node.find("components"); it != node.end())
    ReadComponents(*it, scope, home, path, out.components);
  if (const auto it = node.find("children"); it != node.end())
    ReadChildren(*it, scope, home, path, out.children);
  return true;
}

// Serves plain objects, piece uses and child overrides alike: an absent key leaves `out` as it is,
// giving the default in the first case and the piece's value in the others.
void TemplateExpander::ReadCommon(const Json& node, const Scope& scope, const std::string& path,
                                  NodeSpec& out) {
  std::string problem;
  if (const auto it = node.find("active"); it != node.end()) {
    if (!FieldReader::Convert(*it, out.active, problem))
      Error(scope, path, "\"active\": " + problem);
  }
  if (const auto it = node.find("layer"); it != node.end()) {
    // Layer and tag are read into locals first, so a value that fails its check leaves the earlier
    // one in place.
    std::string layer;
    if (!FieldReader::Convert(*it, layer, problem)) {
      Error(scope, path, "\"layer\": " + problem);
    } else if (const int index = settings_.layers->NameToLayer(layer); index < 0) {
      Error(scope, path, "unknown layer " + Quoted(layer));
    } else {
      out.layer = index;
    }
  }
  if (const auto it = node.find("tag"); it != node.end()) {
    std::string tag;
    const auto* tags = settings_.tags;
    if (!FieldReader::Convert(*it, tag, problem)) {
      Error(scope, path, "\"tag\": " + problem);
    } else if (tags && !tags->empty() &&
               std::find(tags->begin(), tags->end(), tag) == tags->end()) {
      Error(scope, path, "unknown tag " + Quoted(tag));
    } else {
      out.tag = std::move(tag);
    }
  }
  if (const auto it = node.find("transform"); it != node.end())
    ReadTransform(*it, scope, path, out.transform);
}

// Changes field by field: a piece use that gives only "position" keeps the piece's rotation and
// scale. A bad field is reported and the others are still read.
void TemplateExpander::ReadTransform(const Json& value, const Scope& scope, const std::string& path,
                                     TransformSpec& out) {
  if (!value.is_object()) {
    Error(scope, path, "\"transform\": " + Expected("an object", value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    std::string problem;
    bool ok = true;
    if (key == "position") {
      ok = FieldReader::Convert(*it, out.position, problem);
    } else if (key == "rotation") {
      ok = FieldReader::Convert(*it, out.rotation, problem);
    } else if (key == "scale") {
      float uniform = 0.0f;
      // One number scales all three axes, so 2 becomes (2, 2, 2); anything else is tried as a
      // vector, and the message is replaced to name both accepted forms.
      if (it->is_number() && FieldReader::Convert(*it, uniform, problem)) {
        out.scale = glm::vec3(uniform);
      } else {
        ok = FieldReader::Convert(*it, out.scale, problem);
        if (!ok) problem = Expected("[x, y, z] or one number", *it);
      }
    } else {
      ok = false;
      problem = "unknown field (position, rotation, scale)";
    }
    if (!ok) Error(scope, path, "transform " + Quoted(key) + ": " + problem);
  }
}

void TemplateExpander::ReadComponents(const Json& list, const Scope& scope, int home,
                                      const std::string& path, std::vector<ComponentSpec>& out) {
  if (!list.is_array()) {
    Error(scope, path, "\"components\": " + Expected("a list", list));
    return;
  }
  for (const Json& entry : list) {
    // The iterator may be dereferenced only once the entry is known to be an object that has the
    // key, so the order of the tests below matters.
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      Error(scope, path,
            "a component entry is an object with a \"type\" name, got " + JsonKind(entry));
      continue;
    }
    ComponentSpec spec;
    spec.type = type->get<std::string>();
    spec.scope = &scope;
    spec.home = home;
    // The library's default object type sorts its keys, so fields are stored in key order and not
    // as written in the file.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        std::string problem;
        if (!FieldReader::Convert(*it, spec.enabled, problem))
          Error(scope, path, "component " + Quoted(spec.type) + ": \"enabled\": " + problem);
        continue;
      }
      // Stores the address of the value, not a copy. The scope goes with each field because an
      // override may later replace single fields with ones from another file.
      spec.fields.push_back({it.key(), &*it, &scope});
    }
    out.push_back(std::move(spec));
  }
}

void TemplateExpander::ReadChildren(const Json& list, const Scope& scope, int home,
                                    const std::string& path, std::vector<NodeSpec>& out) {
  if (!list.is_array()) {
    Error(scope, path, "\"children\": " + Expected("a list", list));
    return;
  }
  // Pieces placed in pieces can nest deeper than any one file; every later walk of the tree
  // recurses once per level, so the whole tree is held to the same bound as a file.
  if (depth_ + 1 >= engine::kTemplateJsonDepth) {
    // The root is at depth 0, so with a limit of 3 a root, its children and their children fit,
    // and a further non-empty list is refused. An empty "children" list adds no level and passes.
    if (!list.empty())
      Error(scope, path,
            "objects nested deeper than " + std::to_string(engine::kTemplateJsonDepth) + " levels");
    return;
  }
  // Raised only after the early returns and lowered after the loop, to keep the count balanced. A
  // piece's children continue the count of the place where the piece is used.
  ++depth_;
  for (const Json& child : list) {
    NodeSpec spec;
    // A child that cannot be read is left out and its siblings are still read; the error list is
    // what shows the gap.
    if (ReadNode(child, scope, home, path, nullptr, false, spec)) out.push_back(std::move(spec));
  }
  --depth_;
}

void TemplateExpander::ApplyOverrides(const Json& overrides, const Scope& scope,
                                      const std::string& path, const std::string& piece,
                                      NodeSpec& out) {
  if (!overrides.is_object()) {
    Error(scope, path, "\"overrides\": " + Expected("an object", overrides));
    return;
  }
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    if (it.key() == "components") {
      OverrideComponents(*it, scope, path, out);
    } else if (OneOf(it.key(), {"name", "active", "layer", "tag", "transform"})) {
      // The piece root's own values sit beside "piece"; "overrides" reaches inside the piece.
      Error(scope, path,
            "overrides: " + Quoted(it.key()) + " of the piece's root goes beside \"piece\"");
    } else if (it.key() != "children") {
      Error(scope, path, "overrides: unknown key " + Quoted(it.key()) + " (components, children)");
    }
  }
  const auto children = overrides.find("children");
  if (children == overrides.end()) return;
  if (!children->is_object()) {
    Error(scope, path, "overrides: \"children\": " + Expected("an object of paths", *children));
    return;
  }
  // Every path is found before any is changed, so a renamed child does not hide another's.
  std::vector<std::pair<NodeSpec*, Json::const_iterator>> targets;
  for (auto it = children->begin(); it != children->end(); ++it) {
    // FindDescendant returns the root itself for an empty path, so an empty key is refused here to
    // keep the piece's root out of reach.
    NodeSpec* target = it.key().empty() ? nullptr : FindDescendant(out, it.key());
    if (!target) {
      Error(scope, path, "overrides: no object " + Quoted(it.key()) + " in piece " + Quoted(piece));
    } else if (!it->is_object()) {
      Error(scope, Join(path, it.key()), "overrides: " + Expected("an object", *it));
    } else {
      targets.emplace_back(target, it);
    }
  }
  // The pointers stay valid because this pass changes nodes in place and adds no children, which
  // could move the ones already found.
  for (auto& [target, it] : targets) {
    // Built from the path as written, so errors use the names from before any renaming in this
    // block.
    const std::string childPath = Join(path, it.key());
    const Json& change = *it;
    for (auto key = change.begin(); key != change.end(); ++key) {
      if (!OneOf(key.key(), {"name", "active", "layer", "tag", "transform", "components"}))
        Error(scope, childPath, "overrides: unknown key " + Quoted(key.key()));
    }
    ReadCommon(change, scope, childPath, *target);
    if (const auto comps = change.find("components"); comps != change.end())
      OverrideComponents(*comps, scope, childPath, *target);
    if (const auto name = change.find("name"); name != change.end()) {
      if (name->is_string() && !name->get_ref<const std::string&>().empty())
        target->name = name->get<std::string>();
      else
        Error(scope, childPath, "overrides: \"name\": " + Expected("a name", *name));
    }
  }
}

void TemplateExpander::OverrideComponents(const Json& byType, const Scope& scope,
                                          const std::string& path, NodeSpec& node) {
  if (!byType.is_object()) {
    Error(scope, path, "overrides: \"components\": " + Expected("an object by type", byType));
    return;
  }
  for (auto it = byType.begin(); it != byType.end(); ++it) {
    const std::string& type = it.key();
    std::vector<ComponentSpec*> matches;
    for (ComponentSpec& c : node.components)
      if (c.type == type) matches.push_back(&c);
    // Components are addressed by type alone, so exactly one must match; with none or several,
    // this entry is skipped and the next type is still handled.
    if (matches.size() != 1) {
      Error(scope, path,
            matches.empty() ? "overrides: no component " + Quoted(type) + " here to override"
                            : "overrides: " + std::to_string(matches.size()) + " components " +
                                  Quoted(type) + " here; an override cannot tell them apart");
      continue;
    }
    if (!it->is_object()) {
      Error(scope, path, "overrides: " + Quoted(type) + ": " + Expected("an object", *it));
      continue;
    }
    ComponentSpec& target = *matches.front();
    for (auto field = it->begin(); field != it->end(); ++field) {
      std::string problem;
      if (field.key() == "type") {
        Error(scope, path, "overrides: " + Quoted(type) + ": the type cannot be overridden");
      } else if (field.key() == "enabled") {
        if (!FieldReader::Convert(*field, target.enabled, problem))
          Error(scope, path, "overrides: " + Quoted(type) + ": \"enabled\": " + problem);
      } else {
        const auto same = std::find_if(target.fields.begin(), target.fields.end(),
                                       [&](const FieldSpec& f) { return f.key == field.key(); });
        // The new value carries the overriding file's scope, while the component keeps its own
        // scope and home from the piece.
        FieldSpec replacement{field.key(), &*field, &scope};
        // The whole value is replaced, not merged: a list of one item over a list of three leaves
        // one. A field the piece did not set is appended.
        if (same != target.fields.end())
          *same = std::move(replacement);
        else
          target.fields.push_back(std::move(replacement));
      }
    }
  }
}

}  // namespace engine
