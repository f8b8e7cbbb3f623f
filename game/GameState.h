#pragma once
// GameState: the game's one state variable. Written only by GameController::SetState.

#include <string_view>

namespace Qivo {

enum class GameState : int {
  NONE = 0,     // services still starting; no level playable yet
  READY = 1,    // a level is loaded, the knife waits, the start screen is up
  PLAY = 2,     // the level is being played
  ANIMATE = 3,  // defined for completeness, never entered
  WIN = 4,      // the level was won; the win screen runs
  LOSE = 5,     // the level was lost; the lose screen runs
};

// "NONE", "READY", ... for logs and traces.
std::string_view GameStateName(GameState state);

}  // namespace Qivo
