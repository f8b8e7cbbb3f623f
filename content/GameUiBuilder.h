#pragma once
// The game's screen-space UI on the 1080x1920 reference canvas: the in-game overlay (level,
// score, cheers, reset) and the start screen, wired to the GameController.

namespace Qivo {

class GameController;

void BuildGameUi(GameController& game);

}  // namespace Qivo
