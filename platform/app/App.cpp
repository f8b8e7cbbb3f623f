#include "platform/app/App.h"

#include "platform/app/FramePacer.h"
#include "platform/app/GameRun.h"
#include "platform/app/InputScript.h"
#include "platform/app/SandboxScene.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/app/TextInputRelay.h"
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
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gestures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace engine {

namespace {

constexpr const char* kAppName = "knife";
constexpr double kHeadlessFrame = GameRun::kHeadlessFrame;

// Ctrl+C and a polite kill end the run like the close button, so ApplicationQuit still runs.
volatile std::sig_atomic_t stopSignalled = 0;
void OnStopSignal(int) {
  stopSignalled = 1;
}

// Why `path` cannot be opened for writing, or an empty string. Appending leaves a file that is
// there as it is; the trace truncates it when it opens.
std::string CannotWrite(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return fmt::format("cannot write \"{}\": {}", path, std::strerror(errno));
  std::fclose(file);
  return {};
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

bool LimitReached(const AppOptions& options, const Clock& clock) {
  if (options.frames && clock.frameCount() >= *options.frames) return true;
  return options.seconds && clock.time() + Clock::kEpsilon >= *options.seconds;
}

// The --screenshot-at shot, asked for once the frame's clock has reached its time and before
// that frame is drawn: one long windowed frame can then neither end the run before the shot
// nor leave it to a later frame.
class TimedScreenshot : public FrameSystem {
 public:
  TimedScreenshot(World& world, double at, std::string path)
      : world_(world), at_(at), path_(std::move(path)) {}
  void PollInput() override {
    if (taken_ || world_.clock().time() + Clock::kEpsilon < at_) return;
    taken_ = true;
    if (RenderSystem* render = world_.GetSystem<RenderSystem>()) render->RequestScreenshot(path_);
  }

 private:
  World& world_;
  double at_;
  std::string path_;
  bool taken_ = false;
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
  if (options.screenshotAt)
    world.AddSystem<TimedScreenshot>(world, *options.screenshotAt, options.screenshotPath);
  while (true) {
    if (LimitReached(options, world.clock())) return "the frame or time limit was reached";
    if (stopSignalled) return "a stop signal arrived";
    // The focus may have moved in the last frame: the keyboard follows it before it is read.
    SyncTextInput(window);
    const WindowEvents events = window.PollEvents(pointer);
    if (events.quitRequested) return "the window was closed";
    if (events.focusChanged) world.ApplicationPause(!events.focused);
    DeliverTextInput(events);

    const int fps = world.app().targetFrameRate;
    const double delta = options.headless ? kHeadlessFrame : pacer.BeginFrame(fps);
    window.BeginFrame();
    world.Frame(delta);
    window.EndFrame();
    if (script && script->quitRequested())
      return script->error().empty() ? "the script quit" : "a script command failed";
    if (world.app().quitRequested) return "the game quit";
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

  // The trace opens before anything can log, so it holds every line of the run. A path that
  // cannot be written is a bad flag, refused in the flags' own one line.
  TraceSession traceSession;
  if (!options.tracePath.empty()) {
    if (std::string why = CannotWrite(options.tracePath); !why.empty()) {
      std::fprintf(stderr, "%s\n", FlagProblemLine("--trace: " + why).c_str());
      return kExitBadArguments;
    }
    if (!trace::Open(options.tracePath)) return kExitBadArguments;
  }

  // The level checker keeps nothing, so it must not make a data folder it never uses.
  const std::filesystem::path dataFolder = options.checkLevels
                                               ? std::filesystem::path()
                                               : DataFolder::Resolve(kAppName, options.dataDir);
  LogInfo("App",
          fmt::format("knife {} starting: {}, {}x{}, seed {}, data folder {}", KnifeVersion(),
                      options.headless ? "headless" : "windowed", options.width, options.height,
                      options.seed,
                      dataFolder.empty() ? "(none, nothing is saved)" : dataFolder.string()));

  const std::filesystem::path assetsRoot =
      options.assetsDir.empty()
          ? Resources::FindDefaultRoot(ExecutablePath(argc > 0 ? argv[0] : nullptr),
                                       hooks.sourceAssetsDir)
          : std::filesystem::path(options.assetsDir);

  if (options.checkLevels) {
    if (!hooks.checkLevels) {
      LogError("App", "this program has no level checker");
      return kExitFailed;
    }
    Resources::SetRoot(assetsRoot);
    NullWindow checkWindow(glm::ivec2(options.width, options.height));
    const HeadlessRunFactory makeRun = [&](std::vector<PrefAssignment> prefs,
                                           std::vector<ScriptCommand> commands) {
      AppOptions runOptions = options;
      runOptions.prefs.insert(runOptions.prefs.end(), prefs.begin(), prefs.end());
      return GameRun::Create(runOptions, hooks, checkWindow,
                             GameRunConfig{.dataFolder = {},
                                           .assetsRoot = assetsRoot,
                                           .script = std::move(commands),
                                           .headless = true});
    };
    return hooks.checkLevels(options, makeRun);
  }

  // From here on a stop signal ends the run between frames, so ApplicationQuit still runs. The
  // level checker above keeps the default: it holds nothing of the player's and stops at once.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  // The window (and its GL context) outlives the world: components may free GPU resources as
  // they are destroyed.
  std::unique_ptr<Window> window = OpenWindow(options);
  if (!window) {
    LogError("App", "no window could be opened; --headless runs without one");
    return kExitFailed;
  }

  std::unique_ptr<GameRun> run = GameRun::Create(options, hooks, *window,
                                                 GameRunConfig{.dataFolder = dataFolder,
                                                               .assetsRoot = assetsRoot,
                                                               .script = std::move(script.commands),
                                                               .headless = options.headless});
  if (!run) return kExitFailed;
  World& world = run->world();
  ScriptPlayer* player = run->script();

  const char* why = RunLoop(world, *window, options, player);
  world.ApplicationQuit();
  LogInfo("App", fmt::format("stopped after {} frames ({:.3f} s of game time): {}",
                             world.clock().frameCount(), world.clock().time(), why));
  trace::Close();
  // A command that could not run (a click on a path with no UI object) fails the run the way a
  // bad script line does: its one line on standard error and exit code 2.
  if (player && !player->error().empty()) {
    std::fprintf(stderr, "%s\n", player->error().c_str());
    return kExitBadArguments;
  }
  return world.app().quitRequested ? world.app().exitCode : kExitOk;
}

}  // namespace engine
