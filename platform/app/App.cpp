#include "platform/app/App.h"

#include "platform/app/InputScript.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/io/DataFolder.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Resources.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace engine {

namespace {

constexpr const char* kAppName = "knife";
constexpr const char* kPrefsFileName = "prefs.sqlite";
constexpr double kHeadlessFrame = 1.0 / 60.0;

// Ctrl+C and a polite kill end the run like the close button, so ApplicationQuit still runs.
volatile std::sig_atomic_t stopSignalled = 0;
void OnStopSignal(int) {
  stopSignalled = 1;
}

// Closes the trace on every way out of RunApp.
struct TraceSession {
  ~TraceSession() { trace::Close(); }
};

std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return std::filesystem::absolute(argv0 ? argv0 : "", error);
}

void ApplyPrefs(PreferenceStore& store, const std::vector<PrefAssignment>& prefs) {
  for (const PrefAssignment& pref : prefs) {
    if (const int* i = std::get_if<int>(&pref.value)) store.SetInt(pref.key, *i);
    if (const float* f = std::get_if<float>(&pref.value)) store.SetFloat(pref.key, *f);
    if (const auto* s = std::get_if<std::string>(&pref.value)) store.SetString(pref.key, *s);
  }
}

bool LimitReached(const AppOptions& options, const Clock& clock) {
  if (options.frames && clock.frameCount() >= *options.frames) return true;
  return options.seconds && clock.time() + Clock::kEpsilon >= *options.seconds;
}

// Real frame times for windowed runs, and a cap at the target frame rate for drivers (and
// virtual displays) whose vertical sync does not block.
class FramePacer {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // Seconds since the previous frame began (one frame's worth for the first).
  double BeginFrame(int targetFps) {
    const SteadyClock::time_point now = SteadyClock::now();
    const double delta = started_ ? std::chrono::duration<double>(now - frameStart_).count()
                                  : 1.0 / std::max(targetFps, 1);
    started_ = true;
    frameStart_ = now;
    return delta;
  }
  void WaitForNextFrame(int targetFps) const {
    if (targetFps <= 0) return;
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / targetFps));
    std::this_thread::sleep_until(frameStart_ + period);
  }

 private:
  SteadyClock::time_point frameStart_{};
  bool started_ = false;
};

std::unique_ptr<Window> OpenWindow(const AppOptions& options) {
  if (options.headless)
    return std::make_unique<NullWindow>(glm::ivec2(options.width, options.height));
  return SdlWindow::Create(WindowConfig{.size = {options.width, options.height}});
}

// Why the loop ended, for the closing log line.
const char* RunLoop(World& world, Window& window, const AppOptions& options,
                    const ScriptPlayer* script) {
  Pointer& pointer = *world.GetSystem<Pointer>();
  FramePacer pacer;
  bool screenshotTaken = false;
  while (true) {
    if (LimitReached(options, world.clock())) return "the frame or time limit was reached";
    if (stopSignalled) return "a stop signal arrived";
    const WindowEvents events = window.PollEvents(pointer);
    if (events.quitRequested) return "the window was closed";
    if (events.focusChanged) world.ApplicationPause(!events.focused);

    if (options.screenshotAt && !screenshotTaken &&
        world.clock().time() + Clock::kEpsilon >= *options.screenshotAt) {
      if (RenderSystem* render = world.GetSystem<RenderSystem>())
        render->RequestScreenshot(options.screenshotPath);
      screenshotTaken = true;
    }
    const int fps = world.app().targetFrameRate;
    const double delta = options.headless ? kHeadlessFrame : pacer.BeginFrame(fps);
    window.BeginFrame();
    world.Frame(delta);
    window.EndFrame();
    if (script && script->quitRequested()) return "the script quit";
    if (!options.headless) pacer.WaitForNextFrame(world.app().targetFrameRate);
  }
}

}  // namespace

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  const CommandLineResult parsed = ParseCommandLine(argc, argv);
  if (parsed.exitCode) {
    std::FILE* out = *parsed.exitCode == kExitOk ? stdout : stderr;
    std::fprintf(out, "%s\n", parsed.message.c_str());
    return *parsed.exitCode;
  }
  const AppOptions& options = parsed.options;
  SetLaunchOptions(options);

  // A bad script stops the run before anything else happens, trace included.
  InputScript script;
  if (!options.scriptPath.empty()) {
    script = LoadInputScript(options.scriptPath);
    if (!script.ok()) {
      std::fprintf(stderr, "%s\n", script.error.c_str());
      return kExitBadArguments;
    }
  }

  // The trace opens before anything can log, so it holds every line of the run.
  TraceSession traceSession;
  if (!options.tracePath.empty() && !trace::Open(options.tracePath)) return kExitBadArguments;

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const std::filesystem::path dataFolder = DataFolder::Resolve(kAppName, options.dataDir);
  LogInfo("App",
          fmt::format("knife {} starting: {}, {}x{}, seed {}, data folder {}", KnifeVersion(),
                      options.headless ? "headless" : "windowed", options.width, options.height,
                      options.seed,
                      dataFolder.empty() ? "(none, nothing is saved)" : dataFolder.string()));

  // The window (and its GL context) outlives the world: components may free GPU resources as
  // they are destroyed.
  std::unique_ptr<Window> window = OpenWindow(options);
  if (!window) {
    LogError("App", "no window could be opened; --headless runs without one");
    return kExitFailed;
  }

  WorldConfig config{.seed = options.seed};
  config.app.version = KnifeVersion();
  config.app.dataPath = dataFolder.string();
  World world(config);

  // The script player polls before the pointer so its events show in the same frame.
  ScriptPlayer* player = script.commands.empty()
                             ? nullptr
                             : &world.AddSystem<ScriptPlayer>(world, std::move(script.commands));
  world.AddSystem<Pointer>(window->size());
  PreferenceStore& store = world.AddSystem<PreferenceStore>(
      dataFolder.empty() ? std::filesystem::path() : dataFolder / kPrefsFileName);
  ApplyPrefs(store, options.prefs);

  Resources::SetRoot(options.assetsDir.empty()
                         ? Resources::FindDefaultRoot(ExecutablePath(argc > 0 ? argv[0] : nullptr),
                                                      hooks.sourceAssetsDir)
                         : std::filesystem::path(options.assetsDir));

  AudioSystem::CreateForRun(world, options.headless);
  // Headless runs keep the renderer's bookkeeping (cameras, UI layout) without drawing.
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) renderer = GlRenderer::Create();
  world.AddSystem<RenderSystem>(std::move(renderer), window.get());

  if (hooks.registerContent) hooks.registerContent(world);
  if (!world.HasScene(hooks.firstScene)) {
    LogError("App", "the first scene \"" + hooks.firstScene + "\" is not registered");
    return kExitFailed;
  }
  world.LoadSceneAsync(hooks.firstScene, LoadSceneMode::Single);

  const char* why = RunLoop(world, *window, options, player);
  world.ApplicationQuit();
  LogInfo("App", fmt::format("stopped after {} frames ({:.3f} s of game time): {}",
                             world.clock().frameCount(), world.clock().time(), why));
  trace::Close();
  return kExitOk;
}

}  // namespace engine
