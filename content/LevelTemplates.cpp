#include "content/LevelTemplates.h"

#include "content/levels/ComponentRegistry.h"
#include "content/levels/TemplateLoader.h"
#include "game/AddForce.h"
#include "game/BreakableGroup.h"
#include "game/BreakableObstacle.h"
#include "game/GemController.h"
#include "game/LevelController.h"
#include "game/LevelMission.h"
#include "game/RandomColor.h"
#include "platform/io/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <system_error>

namespace Qivo {

namespace {

// One loader per assets folder: its caches (pieces, meshes, materials, the broken templates
// already reported) belong to the files it read, so a different folder starts a fresh one.
levels::TemplateLoader& Loader() {
  static std::unique_ptr<levels::TemplateLoader> loader;
  static std::filesystem::path root;
  if (!loader || root != engine::Resources::Root()) {
    loader = std::make_unique<levels::TemplateLoader>();
    root = engine::Resources::Root();
  }
  return *loader;
}

}  // namespace

void LevelTemplates::RegisterGameComponents(levels::ComponentRegistry& registry) {
  registry.Add<LevelMission>("LevelMission", [](LevelMission& c, levels::FieldReader& f) {
    f.Read("PlayerStartY", c.PlayerStartY);
  });
  registry.Add<BreakableObstacle>("BreakableObstacle",
                                  [](BreakableObstacle& c, levels::FieldReader& f) {
                                    f.Read("HitSound", c.HitSound);
                                    f.ReadRef("part1", c.part1);
                                    f.ReadRef("part2", c.part2);
                                  });
  registry.Add<BreakableGroup>("BreakableGroup");
  registry.Add<RandomColor>("RandomColor", [](RandomColor& c, levels::FieldReader& f) {
    f.Read("matStartIndex", c.matStartIndex);
  });
  registry.Add<AddForce>("AddForce", [](AddForce& c, levels::FieldReader& f) {
    f.Read("Force", c.Force);
    f.Read("Loop", c.Loop);
    f.Read("Delay", c.Delay);
    f.Read("DelayBetweenLoop", c.DelayBetweenLoop);
  });
  registry.Add<GemController>("GemController", [](GemController& c, levels::FieldReader& f) {
    f.Read("shouldRotate", c.shouldRotate);
    f.ReadRef("collectParticle", c.collectParticle);
  });
}

void LevelTemplates::Install() {
  static const bool installed = [] {
    levels::ComponentRegistry& registry = levels::ComponentRegistry::Default();
    if (!registry.Contains("LevelMission")) RegisterGameComponents(registry);
    LevelController::SetDefaultTemplateSource(
        [](int levelId) { return Loader().LoadLevel(levelId); }, &LevelTemplates::Numbers);
    return true;
  }();
  (void)installed;
}

std::vector<int> LevelTemplates::Numbers() {
  std::vector<int> numbers;
  std::error_code error;
  const std::filesystem::path folder = engine::Resources::Root() / "Levels";
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // "Levels/<n>" names the file n, n.json, n.txt...: the name up to its first dot.
    const std::string name = it->path().filename().string();
    const std::string stem = name.substr(0, name.find('.'));
    int n = 0;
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
  const levels::LoadResult result = Loader().LoadTemplate("Levels/" + std::to_string(level));
  std::string out;
  for (const levels::TemplateError& error : result.errors) {
    if (!out.empty()) out += "\n";
    out += "  " + error.ToString();
  }
  return out;
}

}  // namespace Qivo
