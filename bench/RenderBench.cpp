// The cost of drawing with the GL backend in a hidden 540x960 window (Xvfb in CI: software GL).
//   BM_Render_Sandbox    the engine's sandbox scene (floor, lit boxes at rest, a canvas with a
//                        rounded button and three texts); each iteration is one whole frame:
//                        clear, the world's frame (3D and UI), swap
//   BM_Render_ClearSwap  a bare clear and swap at the same size: the floor under any frame
//   BM_Render_Scene300   300 lit boxes (three palette colours, one shared mesh) seen by one
//                        camera; each iteration draws one whole frame and waits for the GPU
// All skip when no display or no OpenGL 3.3 context is available.
// A hidden window presents nothing, so its swap is only the wait for the finished frame. Set
// KNIFE_BENCH_VISIBLE=1 to show the window and include presenting: under Xvfb that adds the X
// server's copy of the frame, which runs in the server and overlaps the next frame's drawing.

#include "platform/app/SandboxScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace engine;

constexpr double kFrameTime = 1.0 / 60.0;

// A window for the benchmark, or null (with the reason given to the state) when there is none.
std::unique_ptr<SdlWindow> OpenBenchWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: start Xvfb to run the render benchmarks");
    return nullptr;
  }
  // Window start-up lines would interleave with the benchmark table.
  const LogSink previous = SetLogSink([](const LogRecord&) {});
  // Hidden unless asked: a benchmark run should not flash windows on a developer's desktop.
  const bool visible = std::getenv("KNIFE_BENCH_VISIBLE") != nullptr;
  auto window =
      SdlWindow::Create(WindowConfig{.size = {540, 960}, .vsync = false, .hidden = !visible});
  SetLogSink(previous);
  if (!window) state.SkipWithError("no OpenGL 3.3 window on this display");
  return window;
}

// The GL renderer, or null (with the reason given to the state).
std::unique_ptr<GlRenderer> StartRenderer(benchmark::State& state) {
  const LogSink previous = SetLogSink([](const LogRecord&) {});
  std::unique_ptr<GlRenderer> gl = GlRenderer::Create();
  SetLogSink(previous);
  if (!gl) state.SkipWithError("the GL renderer did not start");
  return gl;
}

void BM_Render_Sandbox(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  {
    World world(WorldConfig{.seed = 1});
    std::unique_ptr<GlRenderer> gl = StartRenderer(state);
    if (!gl) return;
    GlRenderer& backend = *gl;
    RenderSystem& render = world.AddSystem<RenderSystem>(std::move(gl), window.get());
    RegisterSandboxScene(world);
    world.LoadSceneAsync(kSandboxScene, LoadSceneMode::Single);
    // Two seconds untimed: the boxes land and come to rest, the texts are rasterised once and
    // every mesh and texture is uploaded, so the timed frames are the steady picture.
    const LogSink previous = SetLogSink([](const LogRecord&) {});
    for (int i = 0; i < 120; ++i) {
      window->BeginFrame();
      world.Frame(kFrameTime);
      window->EndFrame();
    }
    SetLogSink(previous);
    backend.Finish();
    for (auto _ : state) {
      window->BeginFrame();
      world.Frame(kFrameTime);
      window->EndFrame();
    }
    backend.Finish();
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["instances"] = render.stats().instances;
    state.counters["screenQuads"] = render.stats().screenQuads;
  }
}
BENCHMARK(BM_Render_Sandbox)->Unit(benchmark::kMillisecond);

void BM_Render_Scene300(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  {
    World world(WorldConfig{.seed = 1});
    std::unique_ptr<GlRenderer> gl = StartRenderer(state);
    if (!gl) return;
    GlRenderer& backend = *gl;
    RenderSystem& render = world.AddSystem<RenderSystem>(std::move(gl), window.get());

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, -22.0f});
    cameraObject->AddComponent<Camera>();
    const auto box = MeshPrimitives::Box();
    const std::shared_ptr<Material> palette[] = {Material::Create({0.76f, 0.52f, 0.30f, 1.0f}),
                                                 Material::Create({0.90f, 0.20f, 0.25f, 1.0f}),
                                                 Material::Create({0.30f, 0.65f, 0.90f, 1.0f})};
    for (int i = 0; i < 300; ++i) {
      GameObject* piece = GameObject::Create("Box");
      piece->transform().SetPosition({static_cast<float>(i % 15) * 0.8f - 5.6f,
                                      static_cast<float>(i / 15) * 0.9f - 8.5f, 0.0f});
      piece->transform().SetEulerAngles(
          {static_cast<float>(i * 7 % 90), static_cast<float>(i * 13 % 90), 0.0f});
      piece->transform().SetLocalScale(glm::vec3(0.6f));
      piece->AddComponent<MeshRenderer>(box, palette[i % 3]);
    }
    world.Frame(kFrameTime);  // uploads happen here, not in the timed loop
    backend.Finish();
    for (auto _ : state) {
      window->BeginFrame();
      world.Frame(kFrameTime);
      backend.Finish();
    }
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["instances"] = render.stats().instances;
  }
}
BENCHMARK(BM_Render_Scene300)->Unit(benchmark::kMillisecond);

void BM_Render_ClearSwap(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  for (auto _ : state) {
    window->BeginFrame();
    window->EndFrame();
  }
}
BENCHMARK(BM_Render_ClearSwap)->Unit(benchmark::kMillisecond);

}  // namespace
