#include "tests/architecture/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <tuple>

namespace test::layers {
namespace {

namespace fs = std::filesystem;

// The engine's modules from the bottom up. A module includes only modules of a lower rank, so two
// modules of one rank never include each other.
//   core: objects, scenes, time and the frame loop; routines and tweens run on it.
//   physics, io, device and input (the raw pointer and the keys) need only core.
//   render: its window feeds the pointer and the keys. audio: loads its clips through io.
//   video: plays into textures and sound.
//   ui: the canvas toolkit and the touch gestures, which pick through the camera and physics.
//   sdk: the outside-service stand-ins, drawn with render and ui.
//   prefab: builds objects of every module below. app: drives them all.
struct ModuleRank {
  std::string_view name;
  int rank;
};
constexpr ModuleRank kModuleOrder[] = {
    {"core", 0},   {"routine", 1}, {"tween", 1},  {"physics", 2}, {"io", 2},
    {"device", 2}, {"input", 2},   {"render", 3}, {"audio", 3},   {"video", 4},
    {"ui", 5},     {"sdk", 6},     {"prefab", 7}, {"app", 8},
};

// The includes that reach up on purpose. One the tree no longer has is reported as well, so the
// list cannot outlive its reason.
struct AllowedEdge {
  std::string_view file;
  std::string_view module;
};
// The frame loop owns the routine scheduler and the tween engine and steps them at their places
// in the frame; the rest of routine and tween is built on core.
constexpr AllowedEdge kAllowedEdges[] = {
    {"platform/core/World.cpp", "routine"},
    {"platform/core/World.cpp", "tween"},
};

constexpr std::string_view kGameFolders[] = {"game", "ui", "meta", "services"};
constexpr std::string_view kScannedFolders[] = {"platform", "game",     "ui",
                                                "meta",     "services", "content"};
constexpr std::string_view kSourceExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl"};

// Third-party backends, by how their include paths begin: SDL (and its mixer and ttf), GL and
// epoxy, Bullet, curl, SQLite, FFmpeg, stb.
constexpr std::string_view kBackendPrefixes[] = {
    "SDL",         "GL/",     "GLES",  "KHR/",    "epoxy/", "bt",    "Bullet",
    "LinearMath/", "bullet/", "curl/", "sqlite3", "libav",  "libsw", "stb"};

enum class Layer { Platform, Game, Content, Other };

struct Place {
  Layer layer = Layer::Other;
  std::string module;  // platform/<module>/..., empty for a file directly under platform/
};

struct Include {
  int line;
  std::string target;
};

using IncludeMap = std::map<std::string, std::vector<Include>, std::less<>>;

Place PlaceOf(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view top = path.substr(0, slash);
  if (top == "content") return {Layer::Content, {}};
  if (std::find(std::begin(kGameFolders), std::end(kGameFolders), top) != std::end(kGameFolders))
    return {Layer::Game, {}};
  if (top != "platform") return {};
  const std::string_view rest = path.substr(slash + 1);
  const size_t next = rest.find('/');
  return {Layer::Platform, next == std::string_view::npos ? "" : std::string(rest.substr(0, next))};
}

bool IsBackend(std::string_view target) {
  return std::any_of(std::begin(kBackendPrefixes), std::end(kBackendPrefixes),
                     [&](std::string_view prefix) { return target.starts_with(prefix); });
}

std::optional<int> RankOf(std::string_view module) {
  for (const ModuleRank& entry : kModuleOrder)
    if (entry.name == module) return entry.rank;
  return std::nullopt;
}

// Why `module` (of `rank`) may not include a module of its own rank or above.
std::string OrderRule(std::string_view module, int rank) {
  std::string below;
  for (const ModuleRank& entry : kModuleOrder) {
    if (entry.rank >= rank) continue;
    if (!below.empty()) below += ", ";
    below += entry.name;
  }
  const std::string name = "platform/" + std::string(module);
  return (below.empty() ? name + " is the engine's bottom module and includes no other"
                        : name + " may include only " + below);
}

// The `#include`s of one file, outside block comments.
std::vector<Include> ReadIncludes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string line;
  bool inComment = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (inComment) {
      const size_t end = line.find("*/");
      if (end == std::string::npos) continue;
      inComment = false;
      line.erase(0, end + 2);
    }
    std::smatch match;
    if (std::regex_search(line, match, kInclude)) {
      found.push_back({number, match[1].str()});
    } else if (const size_t open = line.find("/*");
               open != std::string::npos && line.find("*/", open + 2) == std::string::npos) {
      inComment = true;
    }
  }
  return found;
}

IncludeMap ReadTree(const fs::path& root) {
  IncludeMap tree;
  auto add = [&](const fs::path& file) {
    const std::string extension = file.extension().string();
    if (std::find(std::begin(kSourceExtensions), std::end(kSourceExtensions), extension) ==
        std::end(kSourceExtensions))
      return;
    tree[fs::relative(file, root).generic_string()] = ReadIncludes(file);
  };
  for (std::string_view folder : kScannedFolders) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
         it.increment(error))
      if (it->is_regular_file()) add(it->path());
  }
  return tree;
}

// The backend header a platform header brings in through the engine's own headers, as the chain
// of includes that reaches it ("platform/physics/BulletScene.h, <btBulletDynamicsCommon.h>").
class BackendReach {
 public:
  explicit BackendReach(const IncludeMap& tree) : tree_(tree) {}

  std::optional<std::string> From(const std::string& header) {
    if (auto known = memo_.find(header); known != memo_.end()) return known->second;
    if (!visiting_.insert(header).second) return std::nullopt;  // a cycle; its start answers
    std::optional<std::string> reached;
    if (auto file = tree_.find(header); file != tree_.end()) {
      for (const Include& include : file->second) {
        if (IsBackend(include.target)) {
          reached = header + ", <" + include.target + ">";
        } else if (PlaceOf(include.target).layer == Layer::Platform) {
          if (auto deeper = From(include.target)) reached = header + ", " + *deeper;
        }
        if (reached) break;
      }
    }
    visiting_.erase(header);
    memo_[header] = reached;
    return reached;
  }

 private:
  const IncludeMap& tree_;
  std::map<std::string, std::optional<std::string>> memo_;
  std::set<std::string> visiting_;
};

}  // namespace

std::string Violation::ToText() const {
  return file + ":" + std::to_string(line) + ": " + (included.empty() ? "" : included + ": ") + why;
}

std::string ModuleOrderText() {
  std::string text;
  int rank = 0;
  for (const ModuleRank& entry : kModuleOrder) {
    if (!text.empty()) text += entry.rank == rank ? ", " : " < ";
    text += entry.name;
    rank = entry.rank;
  }
  return text;
}

std::vector<Violation> CheckIncludeLayers(const fs::path& root) {
  const IncludeMap tree = ReadTree(root);
  BackendReach reach(tree);
  std::vector<Violation> found;
  std::set<std::string> unplacedModules;
  std::set<std::pair<std::string_view, std::string_view>> usedEdges;

  for (const auto& [file, includes] : tree) {
    const Place from = PlaceOf(file);
    if (from.layer == Layer::Platform && !RankOf(from.module) &&
        unplacedModules.insert(from.module).second) {
      found.push_back({file, 0, "",
                       from.module.empty()
                           ? "an engine file outside a module folder; move it into one"
                           : "platform/" + from.module + " is not in the engine's module order (" +
                                 ModuleOrderText() + "); place it there"});
    }
    for (const Include& include : includes) {
      const Place to = PlaceOf(include.target);
      auto report = [&](std::string why) {
        found.push_back({file, include.line, include.target, std::move(why)});
      };
      if (from.layer == Layer::Game || from.layer == Layer::Content) {
        if (IsBackend(include.target)) {
          report(
              "game code never includes a third-party backend; the engine wraps it in platform/");
        } else if (to.layer == Layer::Platform) {
          if (auto chain = reach.From(include.target))
            report("brings a third-party backend into game code through " + *chain +
                   "; keep backend headers out of the engine's public headers");
        }
      } else if (from.layer == Layer::Platform) {
        if (to.layer == Layer::Game || to.layer == Layer::Content) {
          report("platform/ never includes game code; pass what it needs in from above");
          continue;
        }
        if (to.layer != Layer::Platform || to.module == from.module) continue;
        const std::optional<int> fromRank = RankOf(from.module);
        const std::optional<int> toRank = RankOf(to.module);
        if (!fromRank || !toRank) continue;  // the unplaced module is reported once, above
        if (*toRank < *fromRank) continue;
        const auto allowed = std::find_if(
            std::begin(kAllowedEdges), std::end(kAllowedEdges),
            [&](const AllowedEdge& e) { return e.file == file && e.module == to.module; });
        if (allowed != std::end(kAllowedEdges)) {
          usedEdges.insert({allowed->file, allowed->module});
          continue;
        }
        report(OrderRule(from.module, *fromRank));
      }
    }
  }

  for (const AllowedEdge& edge : kAllowedEdges)
    if (!usedEdges.count({edge.file, edge.module}))
      found.push_back({std::string(edge.file), 0, "platform/" + std::string(edge.module),
                       "allowed to reach up, but no longer does; drop it from kAllowedEdges"});

  std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
    return std::tie(a.file, a.line, a.included) < std::tie(b.file, b.line, b.included);
  });
  return found;
}

}  // namespace test::layers
