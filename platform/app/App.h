#pragma once
// The program's main loop. RunApp parses the command line, opens the trace, resolves the data
// folder, builds the World with its systems (script player, pointer, preference store, audio,
// rendering, the UI's event system, gestures), lets the game register its content, loads the
// first scene (the engine's sandbox with --sandbox) and runs frames until --frames/--seconds,
// a script `quit`, Esc or the window's close button. Each frame the keyboard's text goes to the
// focused input field (TextInputRelay.h). The engine knows the game only through AppHooks, so
// platform/ never includes game code.
//
// Headless (--headless): no SDL at all, exactly 1/60 s a frame, as fast as the CPU allows.
// Windowed: an SDL2 window with an OpenGL 3.3 core context, the real frame time, capped at the
// application's target frame rate when vertical sync does not hold it there.

#include "platform/app/CommandLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameRun;
struct ScriptCommand;

// Builds a headless run exactly as `knife --headless` with the program's options would, plus
// `prefs` (applied after the command line's) and an input script, with preferences in memory.
using HeadlessRunFactory = std::function<std::unique_ptr<GameRun>(
    std::vector<PrefAssignment> prefs, std::vector<ScriptCommand> script)>;

struct AppHooks {
  // Registers the game's scenes and component types with the new world.
  std::function<void(World&)> registerContent;
  // The scene loaded before the first frame.
  std::string firstScene;
  // The source tree's assets folder, used when no assets folder sits beside the executable.
  std::string sourceAssetsDir;
  // `--check-levels`: runs instead of the game and returns the exit code.
  std::function<int(const AppOptions&, const HeadlessRunFactory&)> checkLevels;
};

// Runs the whole program and returns its exit code.
int RunApp(int argc, char** argv, const AppHooks& hooks);

}  // namespace engine
