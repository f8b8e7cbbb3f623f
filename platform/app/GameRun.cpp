#include "platform/app/GameRun.h"

#include "platform/app/SandboxScene.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Resources.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gestures.h"

namespace engine {

namespace {

void ApplyPrefs(PreferenceStore& store, const std::vector<PrefAssignment>& prefs) {
  for (const PrefAssignment& pref : prefs) {
    if (const int* i = std::get_if<int>(&pref.value)) store.SetInt(pref.key, *i);
    if (const float* f = std::get_if<float>(&pref.value)) store.SetFloat(pref.key, *f);
    if (const auto* s = std::get_if<std::string>(&pref.value)) store.SetString(pref.key, *s);
  }
}

}  // namespace

GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Create(const AppOptions& options, const AppHooks& hooks,
                                         Window& window, GameRunConfig config) {
  std::unique_ptr<GameRun> run(new GameRun());
  WorldConfig worldConfig{.seed = options.seed};
  worldConfig.app.version = KnifeVersion();
  worldConfig.app.dataPath = config.dataFolder.string();
  run->world_ = std::make_unique<World>(worldConfig);
  World& world = *run->world_;

  // The script player polls before the pointer so its events show in the same frame.
  if (!config.script.empty())
    run->script_ = &world.AddSystem<ScriptPlayer>(world, std::move(config.script));
  world.AddSystem<Pointer>(window.size());
  PreferenceStore& store =
      world.AddSystem<PreferenceStore>(PreferenceStore::FileIn(config.dataFolder));
  ApplyPrefs(store, options.prefs);
  Resources::SetRoot(config.assetsRoot);

  AudioSystem::CreateForRun(world, config.headless);
  // Headless runs keep the renderer's bookkeeping (cameras, UI layout) without drawing.
  std::unique_ptr<Renderer> renderer;
  if (!config.headless) renderer = GlRenderer::Create();
  RenderSystem& render = world.AddSystem<RenderSystem>(std::move(renderer), &window);
  // Nothing reads the 3D views of a headless run: its frames skip culling and batching.
  if (config.headless) render.SetBuildsViewsWithoutPixels(false);
  // The UI's event system and the gesture library poll after the pointer, so buttons and
  // gestures read this frame's input; the event system also draws the canvases.
  EventSystem::Of(world);
  GestureSystem::Of(world);

  if (hooks.registerContent) hooks.registerContent(world);
  RegisterSandboxScene(world);
  const std::string firstScene = options.sandbox ? kSandboxScene : hooks.firstScene;
  if (!world.HasScene(firstScene)) {
    LogError("App", "the first scene \"" + firstScene + "\" is not registered");
    return nullptr;
  }
  world.LoadSceneAsync(firstScene, LoadSceneMode::Single);
  return run;
}

}  // namespace engine
