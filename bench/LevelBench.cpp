// The level loop's costs: headless play of a real level from its stored solution (game seconds
// per wall second, and one frame against the physics step alone of the same scene), and loading
// a level template against parsing its JSON alone.

#include "content/LevelSolution.h"
#include "content/LevelTemplates.h"
#include "content/RegisterContent.h"
#include "game/Layers.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefab/TemplateLoader.h"
#include "platform/render/NullWindow.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace {

constexpr int kLevel = 20;

// The services log a page at start-up; a benchmark run does not need to read it.
struct QuietLog {
  QuietLog() {
    previous = engine::SetLogSink([](const engine::LogRecord&) {});
  }
  ~QuietLog() { engine::SetLogSink(std::move(previous)); }
  engine::LogSink previous;
};

std::unique_ptr<engine::GameRun> StartLevel(engine::Window& window, bool withSolution) {
  const std::filesystem::path assets = KNIFE_SOURCE_ASSETS;
  engine::Resources::SetRoot(assets);
  std::vector<engine::ScriptCommand> script;
  if (withSolution) {
    if (auto solution = Qivo::LevelSolution::Load(kLevel)) {
      for (double t : solution->taps) {
        engine::ScriptCommand tap;
        tap.time = t;
        script.push_back(tap);
      }
    }
  }
  engine::AppOptions options;
  options.headless = true;
  options.prefs.push_back({"GAME_LEVEL", kLevel});
  const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                               .firstScene = Qivo::kFirstScene,
                               .sourceAssetsDir = assets.string(),
                               .checkLevels = {}};
  return engine::GameRun::Create(
      options, hooks, window,
      engine::GameRunConfig{
          .dataFolder = {}, .assetsRoot = assets, .script = std::move(script), .headless = true});
}

// Game seconds of level 20's solution played per wall-clock second.
void BM_LevelPlaythrough(benchmark::State& state) {
  QuietLog quiet;
  const auto solution = Qivo::LevelSolution::Load(kLevel);
  const double seconds = solution ? solution->winTime + 0.5 : 20.0;
  double wall = 0.0;
  for (auto _ : state) {
    engine::NullWindow window({540, 960});
    auto run = StartLevel(window, true);
    const auto begin = std::chrono::steady_clock::now();
    while (run->world().clock().time() < seconds) run->Frame(engine::GameRun::kHeadlessFrame);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()) / wall);
}
BENCHMARK(BM_LevelPlaythrough)->Unit(benchmark::kMillisecond);

// One whole headless frame in the middle of level 20, with the knife in the air.
void BM_LevelFrame(benchmark::State& state) {
  QuietLog quiet;
  engine::NullWindow window({540, 960});
  auto run = StartLevel(window, true);
  while (run->world().clock().time() < 3.0) run->Frame(engine::GameRun::kHeadlessFrame);
  for (auto _ : state) run->Frame(engine::GameRun::kHeadlessFrame);
}
BENCHMARK(BM_LevelFrame);

// The physics step alone on the same scene (one 0.02 s step; a 1/60 s frame averages 0.83).
void BM_LevelPhysicsStep(benchmark::State& state) {
  QuietLog quiet;
  engine::NullWindow window({540, 960});
  auto run = StartLevel(window, true);
  while (run->world().clock().time() < 3.0) run->Frame(engine::GameRun::kHeadlessFrame);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(run->world());
  for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_LevelPhysicsStep);

std::string LevelText() {
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  return engine::Resources::Load("Levels/" + std::to_string(kLevel)).value_or("{}");
}

void BM_TemplateJsonParse(benchmark::State& state) {
  const std::string text = LevelText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_TemplateJsonParse);

// Parse, build the template and instantiate it in a world, as a level load does (pieces come
// from the loader's cache after the first iteration, as they do in the game).
void BM_TemplateLoadAndInstantiate(benchmark::State& state) {
  const std::string text = LevelText();
  engine::World world;
  Qivo::RegisterGameLayers(world.layers());
  Qivo::LevelTemplates::Install();
  engine::TemplateLoader loader{Qivo::LevelTemplates::LoaderConfig()};
  for (auto _ : state) {
    auto result = loader.Parse(text, "Levels/20.json");
    engine::GameObject* level = engine::Instantiate(*result.value);
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    engine::Destroy(level);
    world.Frame(1.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TemplateLoadAndInstantiate);

}  // namespace
