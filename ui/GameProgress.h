#pragma once
// GameProgress: a small widget of the in-game screen with two bars, the player's and a bot's,
// and the level number. The game defines nothing for the bars to measure: the level loop only
// hides it (on every reset of the in-game screen), and setting either bar shows it.
//
// Scene builders, before the component starts: `cvGroup` (the widget's canvas group, whose
// alpha shows and hides it), `txtCurrentLevel` (the level caption), `playerGameProgress` and
// `botGameProgress` (the two sliders). Any of them may be left unset; what is unset is skipped.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace Qivo {

class GameProgress : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> cvGroup;
  engine::Ref<engine::Text> txtCurrentLevel;
  engine::Ref<engine::Slider> playerGameProgress;
  engine::Ref<engine::Slider> botGameProgress;

  // Canvas group alpha 1 resp. 0, at once.
  void Show();
  void Hide();
  // Shows the widget with the current level (counted from 1) and sets the bar to `progress`
  // on a scale from 0 to `max`.
  void SetPlayerGameProgress(float progress, float max);
  void SetBotGameProgress(float progress, float max);

  // Both bars start empty.
  void Start() override;

 private:
  void SetProgress(engine::Slider* slider, float progress, float max);
};

}  // namespace Qivo
