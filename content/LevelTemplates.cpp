/*
 * Connects the game's components and numbered level files to the engine's template loader. Install
 * registers the component types and gives LevelController two callbacks, one that loads a level by
 * number and one that lists the numbers. Loading and Problems share one cached loader, while
 * Numbers only looks at the folder. The types have to be registered before a template is read,
 * which is why Problems calls Install first.
 */
#include "content/LevelTemplates.h"

#include "game/AddForce.h"
#include "game/BreakableGroup.h"
#include "game/BreakableObstacle.h"
#include "game/GemController.h"
#include "game/Layers.h"
#include "game/LevelController.h"
#include "game/LevelMission.h"
#include "game/RandomColor.h"
#include "platform/io/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/TemplateLoader.h"
#include "platform/render/ParticleSystem.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <system_error>

namespace Qivo {

namespace {

// One loader per assets folder: its caches (pieces, meshes, materials, the broken templates
// already reported) belong to the files it read, so a different folder starts a fresh one.
engine::TemplateLoader& Loader() {
  // The returned reference dies when the resource root changes, because the next call replaces the
  // loader. Use it at once, as both callers do, and don't store it.
  static std::unique_ptr<engine::TemplateLoader> loader;
  static std::filesystem::path root;
  if (!loader || root != engine::Resources::Root()) {
    loader = std::make_unique<engine::TemplateLoader>(LevelTemplates::LoaderConfig());
    root = engine::Resources::Root();
  }
  return *loader;
}

}  // namespace

void LevelTemplates::RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LevelMission>("LevelMission", [](LevelMission& c, engine::FieldReader& f) {
    f.Read("PlayerStartY", c.PlayerStartY);
  });
  registry.Add<BreakableObstacle>("BreakableObstacle",
                                  [](BreakableObstacle& c, engine::FieldReader& f) {
                                    f.Read("HitSound", c.HitSound);
                                    f.ReadRef("part1", c.part1);
                                    f.ReadRef("part2", c.part2);
                                  });
  registry.Add<BreakableGroup>("BreakableGroup");
  registry.Add<RandomColor>("RandomColor", [](RandomColor& c, engine::FieldReader& f) {
    f.Read("matStartIndex", c.matStartIndex);
  });
  registry.Add<AddForce>("AddForce", [](AddForce& c, engine::FieldReader& f) {
    f.Read("Force", c.Force);
    f.Read("Loop", c.Loop);
    f.Read("Delay", c.Delay);
    f.Read("DelayBetweenLoop", c.DelayBetweenLoop);
  });
  registry.Add<GemController>("GemController", [](GemController& c, engine::FieldReader& f) {
    f.Read("shouldRotate", c.shouldRotate);
    f.ReadRef("collectParticle", c.collectParticle);
  });
}

engine::TemplateLoaderConfig LevelTemplates::LoaderConfig() {
  engine::TemplateLoaderConfig config;
  config.tags.assign(Tags::All.begin(), Tags::All.end());
  return config;
}

void LevelTemplates::Install() {
  static const bool installed = [] {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Default();
    // The game's types are registered together, so finding this one means the rest are there too
    // and nothing is added twice.
    if (!registry.Contains("LevelMission")) RegisterGameComponents(registry);
    // Loader() is looked up on each load, so a changed assets folder takes effect without
    // installing again. Only the value is passed on; the errors are read through Problems.
    LevelController::SetDefaultTemplateSource(
        [](int levelId) {
          return Loader().LoadTemplate("Levels/" + std::to_string(levelId)).value;
        },
        &LevelTemplates::Numbers);
    return true;
  }();
  (void)installed;
}

std::vector<int> LevelTemplates::Numbers() {
  std::vector<int> numbers;
  std::error_code error;
  const std::filesystem::path folder = engine::Resources::Root() / "Levels";
  // The error-code overloads don't throw: a missing folder gives an empty list, and a failure
  // midway ends the loop with the numbers found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // "Levels/<n>" names the file n, n.json, n.txt...: the name up to its first dot.
    const std::string name = it->path().filename().string();
    const std::string stem = name.substr(0, name.find('.'));
    int n = 0;
    // The whole stem has to be a number that fits an int: "12.json" gives 12, while "12a" stops at
    // the "a" and is skipped. An empty stem, as in ".json", is skipped too.
    const auto [ptr, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (ec != std::errc() || ptr != stem.data() + stem.size() || n < 0) continue;
    // Leading zeros or a sign would name another resource than "Levels/<n>".
    if (std::to_string(n) != stem) continue;
    if (engine::Resources::Exists("Levels/" + stem)) numbers.push_back(n);
  }
  return numbers;
}

std::string LevelTemplates::Problems(int level) {
  Install();
  const engine::LoadResult result = Loader().LoadTemplate("Levels/" + std::to_string(level));
  std::string out;
  // The newline goes before each entry but the first, so the text has no trailing line break.
  for (const engine::TemplateError& error : result.errors) {
    if (!out.empty()) out += "\n";
    out += "  " + error.ToString();
  }
  return out;
}

}  // namespace Qivo
