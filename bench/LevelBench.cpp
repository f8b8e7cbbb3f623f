// The level loop's costs: headless play of a real level from its stored solution (game seconds
// per wall second, and the frames of play against Bullet's own step inside those same frames),
// and loading a level template against parsing its JSON alone.

#include "content/LevelSolution.h"
#include "content/LevelTemplates.h"
#include "content/RegisterContent.h"
#include "game/GameController.h"
#include "game/Layers.h"
#include "platform/app/GameRun.h"
#include "platform/core/GameObject.h"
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

std::unique_ptr<engine::GameRun> StartLevel(engine::Window& window, bool withSolution,
                                            int level = kLevel) {
  const std::filesystem::path assets = KNIFE_SOURCE_ASSETS;
  engine::Resources::SetRoot(assets);
  std::vector<engine::ScriptCommand> script;
  if (withSolution) {
    if (auto solution = Qivo::LevelSolution::Load(level)) {
      for (double t : solution->taps) {
        engine::ScriptCommand tap;
        tap.time = t;
        script.push_back(tap);
      }
    }
  }
  engine::AppOptions options;
  options.headless = true;
  options.prefs.push_back({"GAME_LEVEL", level});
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
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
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

// The frames of play of a level, from the first frame in READY to the frame that enters WIN,
// played from its stored solution, against Bullet's own step inside those same frames. The
// time is one play frame (the mean over the play, a fresh run each iteration; start-up and
// the frames before READY are not timed); bullet_us is Bullet's stepSimulation per frame and
// frame/bullet the ratio of the two.
void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  const auto solution = Qivo::LevelSolution::Load(level);
  if (!solution) {
    state.SkipWithError("the level has no stored solution");
    return;
  }
  // A solution that stopped winning must not time the lose screen for ever.
  const double giveUp = solution->winTime + 5.0;
  double frameSeconds = 0.0;
  double bulletSeconds = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    engine::NullWindow window({540, 960});
    auto run = StartLevel(window, true, level);
    engine::World& world = run->world();
    while (Qivo::GameController::GameState != Qivo::GameState::READY &&
           world.clock().time() < giveUp)
      run->Frame(engine::GameRun::kHeadlessFrame);
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const double bulletBefore = physics.bulletStepSeconds();
    int64_t played = 0;
    const auto begin = std::chrono::steady_clock::now();
    while (Qivo::GameController::GameState != Qivo::GameState::WIN &&
           world.clock().time() < giveUp) {
      run->Frame(engine::GameRun::kHeadlessFrame);
      ++played;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (Qivo::GameController::GameState != Qivo::GameState::WIN) {
      state.SkipWithError("the stored solution did not win the level");
      return;
    }
    const double bullet = physics.bulletStepSeconds() - bulletBefore;
    state.SetIterationTime(wall / static_cast<double>(played));
    frameSeconds += wall;
    bulletSeconds += bullet;
    frames += played;
  }
  const double perFrame = 1e6 / static_cast<double>(frames);
  state.counters["play_frames"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frame_us"] = frameSeconds * perFrame;
  state.counters["bullet_us"] = bulletSeconds * perFrame;
  state.counters["frame/bullet"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
}
BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(7)
    ->Arg(14)
    ->Arg(20)
    ->Arg(29)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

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
