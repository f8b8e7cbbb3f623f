#pragma once
// GameRun: one run of the program without its frame loop: the World and its systems, built in
// the order every run uses (script player, pointer, preference store, resources, audio,
// rendering, the UI's event system, gestures, the game's content) with the first scene queued.
// RunApp drives one in a window or headless; tools such as the level checker build many
// headless runs in one process, each exactly like `knife --headless` with the same options.

#include "platform/app/App.h"
#include "platform/app/InputScript.h"
#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptPlayer;
class Window;

struct GameRunConfig {
  // Where preferences are saved; empty keeps them in memory for this run only.
  std::filesystem::path dataFolder;
  // The assets folder (resolved by the caller).
  std::filesystem::path assetsRoot;
  std::vector<ScriptCommand> script;
  // Real sound and drawing, or their null stand-ins.
  bool headless = true;
};

class GameRun {
 public:
  // Null (after a log line) when the first scene is not registered. `window` must outlive the
  // run.
  static std::unique_ptr<GameRun> Create(const AppOptions& options, const AppHooks& hooks,
                                         Window& window, GameRunConfig config);
  ~GameRun();

  World& world() { return *world_; }
  // Null when the run has no script.
  ScriptPlayer* script() const { return script_; }
  // One frame of `delta` seconds (exactly 1/60 s for headless runs).
  void Frame(double delta) { world_->Frame(delta); }

  static constexpr double kHeadlessFrame = 1.0 / 60.0;

 private:
  GameRun() = default;
  std::unique_ptr<World> world_;
  ScriptPlayer* script_ = nullptr;
};

}  // namespace engine
