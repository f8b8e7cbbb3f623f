/*
 * Gives each state its name for traces; a value outside the enum, such as one cast from an int,
 * gives "UNKNOWN".
 */
#include "game/GameState.h"

namespace Qivo {

std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::NONE:
      return "NONE";
    case GameState::READY:
      return "READY";
    case GameState::PLAY:
      return "PLAY";
    case GameState::ANIMATE:
      return "ANIMATE";
    case GameState::WIN:
      return "WIN";
    case GameState::LOSE:
      return "LOSE";
  }
  return "UNKNOWN";
}

}  // namespace Qivo
