#pragma once
// LevelTemplates: the game's level templates ("Levels/<n>" under the assets folder, in the JSON
// format of docs/level-format.md). Install() registers the game's components with the template
// format and makes the packaged templates the level controller's source.

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
struct TemplateLoaderConfig;
}  // namespace engine

namespace Qivo {

struct LevelTemplates {
  // Once per process; safe to call again.
  static void Install();
  // The game's own component types: LevelMission and the level pieces.
  static void RegisterGameComponents(engine::ComponentRegistry& registry);
  // How the game's loaders read templates: the default registry (after Install) and the game's
  // tags (game/Layers).
  static engine::TemplateLoaderConfig LoaderConfig();
  // The level numbers that have a file under the assets folder's "Levels/", in no order.
  static std::vector<int> Numbers();
  // Every error of template `level`, one per line; empty when it loads (or does not exist).
  static std::string Problems(int level);
};

}  // namespace Qivo
