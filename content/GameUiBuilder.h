#pragma once
// The game's screens on the 1080x1920 reference canvas, wired to the GameController: the
// backdrop behind the level, the in-game overlay, the start, lose and win screens (with the
// confetti in front of the camera), the second-chance popup, the message popup and the
// no-video notice. docs/scenes.md lists the objects by path.

namespace Qivo {

class GameController;

void BuildGameUi(GameController& game);

}  // namespace Qivo
