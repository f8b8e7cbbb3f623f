#pragma once
// TemplateExpander: turns a template document into its full object tree (TemplateSpec), reading
// the object keys, resolving layers and checking tags, and expanding piece uses: the piece's own
// tree, then the using node's name, active, layer, tag and transform, its "overrides" of the
// piece's components and children, and its extra components and children. Pieces may use pieces;
// a piece that (through others) uses itself is reported as a cycle. Private to platform/prefab.

#include "platform/prefab/MaterialTable.h"
#include "platform/prefab/TemplateError.h"
#include "platform/prefab/TemplateSpec.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class LayerTable;

// A piece file as the loader caches it.
struct PieceSource {
  std::string file;  // "Pieces/Fruit.json", or the resource name when there is no file
  std::shared_ptr<const nlohmann::json> document;  // null when missing or unparsable
  MaterialTable materials;
  std::vector<std::string> errors;  // why it cannot be used, or its bad material entries
  std::string errorPath;            // where in the piece, below its root, it failed to parse
  bool missing = false;
};

class TemplateExpander {
 public:
  using PieceLookup = std::function<std::shared_ptr<const PieceSource>(const std::string& piece)>;
  struct Settings {
    const engine::LayerTable* layers = nullptr;
    const std::vector<std::string>* tags = nullptr;  // null or empty: any tag
    PieceLookup pieces;
  };

  TemplateExpander(Settings settings, std::vector<TemplateError>& errors);

  // The tree of `document` (written in `file`, with its "materials" table); nothing when the root
  // itself cannot be read. Every problem found goes to the error list, which the caller checks.
  // The expander must outlive the tree: scopes and piece documents stay with it.
  std::optional<NodeSpec> Expand(const nlohmann::json& document, const MaterialTable& materials,
                                 const std::string& file);

  // Template instances made so far (the document is 0, each piece use one more).
  int instanceCount() const { return nextInstance_; }

 private:
  bool ReadNode(const nlohmann::json& node, const Scope& scope, int home,
                const std::string& parentPath, const std::string* nameOverride, bool documentRoot,
                NodeSpec& out);
  bool ReadNodeFields(const nlohmann::json& node, const Scope& scope, int home,
                      const std::string& parentPath, const std::string* nameOverride,
                      bool documentRoot, NodeSpec& out);
  bool ExpandPiece(const nlohmann::json& node, const Scope& scope, int home,
                   const std::string& parentPath, const std::string* nameOverride,
                   bool documentRoot, NodeSpec& out);
  void ReadCommon(const nlohmann::json& node, const Scope& scope, const std::string& path,
                  NodeSpec& out);
  void ReadTransform(const nlohmann::json& value, const Scope& scope, const std::string& path,
                     TransformSpec& out);
  void ReadComponents(const nlohmann::json& list, const Scope& scope, int home,
                      const std::string& path, std::vector<ComponentSpec>& out);
  void ReadChildren(const nlohmann::json& list, const Scope& scope, int home,
                    const std::string& path, std::vector<NodeSpec>& out);
  void ApplyOverrides(const nlohmann::json& overrides, const Scope& scope, const std::string& path,
                      const std::string& piece, NodeSpec& out);
  void OverrideComponents(const nlohmann::json& byType, const Scope& scope, const std::string& path,
                          NodeSpec& node);
  void Error(const Scope& scope, const std::string& path, std::string message);
  void Error(const std::string& file, const std::string& path, std::string message);

  Settings settings_;
  std::vector<TemplateError>& errors_;
  std::deque<Scope> scopes_;  // a deque: nodes point at their scopes
  std::vector<std::shared_ptr<const PieceSource>> held_;
  std::vector<std::string> expanding_;  // the chain of pieces being expanded, for cycles
  std::set<std::string> reportedPieces_;
  int nextInstance_ = 0;
  int depth_ = 0;  // objects above the ones being read, the root's being 0
};

}  // namespace engine
