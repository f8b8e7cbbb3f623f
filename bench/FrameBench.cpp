// The cost of one headless frame against the bare work it does.
//   BM_Frame     world.Frame(1/60) with 1,000 active objects, each with one component whose
//                Update bumps a counter, and 500 endless float tweens (Restart loops)
//   BM_Baseline  the same work without the engine: 1,000 virtual calls on plain objects, then
//                500 ease evaluations written through std::function setters
// The ratio BM_Frame / BM_Baseline is the engine's overhead per frame (target: under 3).

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 1000;
constexpr int kTweens = 500;
constexpr double kFrameTime = 1.0 / 60.0;

class CounterComponent final : public engine::Component {
 public:
  void Update() override { ++count; }
  int count = 0;
};

// Each tween gets its own length so loops wrap on different frames, as real tweens do.
float TweenDuration(int i) {
  return 0.5f + 0.001f * static_cast<float>(i);
}

void BM_Frame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kObjects; ++i)
    engine::GameObject::Create("Counter")->AddComponent<CounterComponent>();
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, TweenDuration(i))
        .SetLoops(-1, engine::LoopType::Restart);
  }
  // Let every component start and every tween read its start value before timing.
  world.Frame(kFrameTime);
  world.Frame(kFrameTime);
  for (auto _ : state) {
    world.Frame(kFrameTime);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  state.counters["tweens"] = static_cast<double>(engine::Tweens::TotalPlayingTweens());
}
BENCHMARK(BM_Frame);

class PlainObject {
 public:
  virtual ~PlainObject() = default;
  virtual void Update() = 0;
};

class PlainCounter final : public PlainObject {
 public:
  void Update() override { ++count; }
  int count = 0;
};

void BM_Baseline(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainObject>> objects;
  objects.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<PlainCounter>());
  std::vector<float> values(kTweens, 0.0f);
  std::vector<std::function<void(float)>> setters;
  std::vector<float> durations;
  std::vector<float> elapsed(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    setters.emplace_back([v](float x) { *v = x; });
    durations.push_back(TweenDuration(i));
  }
  const float dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (auto& object : objects) object->Update();
    for (size_t i = 0; i < setters.size(); ++i) {
      float t = elapsed[i] + dt;
      if (t >= durations[i]) t -= durations[i];
      elapsed[i] = t;
      setters[i](engine::Evaluate(engine::Ease::OutQuad, t / durations[i]));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Baseline);

}  // namespace
