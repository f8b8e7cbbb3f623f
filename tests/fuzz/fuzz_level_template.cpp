// Fuzzes the level template loader: any bytes as a level file, with the shipped pieces to place.
// A template that loads is also built and run for a few frames, so the values the loader lets
// through (counts, sizes, references) are exercised by the components that use them.

#include "content/LevelTemplates.h"
#include "game/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/TemplateLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct Harness {
  engine::World world{engine::WorldConfig{.seed = 1}};
  engine::TemplateLoader loader{Qivo::LevelTemplates::LoaderConfig()};

  Harness() {
    engine::SetLogSink([](const engine::LogRecord&) {});
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
    Qivo::LevelTemplates::RegisterGameComponents(engine::ComponentRegistry::Default());
    Qivo::RegisterGameLayers(world.layers());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::TemplateResult result = harness.loader.Parse(text, "Levels/fuzz.json");
  if (!result.ok()) return 0;
  engine::GameObject* root = engine::Instantiate(*result.value);
  for (int i = 0; i < 3; ++i) harness.world.Frame(1.0 / 60.0);
  engine::Destroy(root);
  harness.world.Frame(1.0 / 60.0);
  return 0;
}
