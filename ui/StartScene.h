#pragma once
// StartScene: the overlay shown in READY, before the first tap of a level: the start button
// and the row of level markers. The first tap anywhere starts the level (the knife sees it);
// the start button does the same for a tap that lands on it. The flow controller shows it on
// entering READY, hides it on entering PLAY and tells it the level whenever the level changes.
//
// Scene builders, before the component wakes (inside a World batch or a template):
// - `container`: the object holding the whole overlay; Show and Hide switch it.
// - `btnStart`: the start button, inside the container; its press is wired at creation.
// - `levelProgress`: the marker row (a LevelProgress), inside the container.
// - `txtLevel` (optional): a caption that reads "LEVEL n".
// Any of them may be left unset; what is unset is skipped.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class LevelProgress;

class StartScene : public engine::Component {
 public:
  // The screen set at creation (null before one woke or once it is destroyed).
  static StartScene* Instance();

  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::Button> btnStart;
  engine::Ref<LevelProgress> levelProgress;
  engine::Ref<engine::Text> txtLevel;

  // Activates the container and the start button.
  void Show();
  // Deactivates the container.
  void Hide();
  // Sets the marker row's object active to `shouldShow`, then shows the group of `levelId`
  // (zero-based) on it and on the caption.
  void ShowLevelProgress(bool shouldShow, int levelId);

  // Hides the start button, plays "button" and starts the level.
  void HandleOnButton_StartClick();

  // True from Show until Hide.
  bool isShown() const { return shown_; }
  // The level last given to ShowLevelProgress.
  int shownLevel() const { return level_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool shown_ = false;
  int level_ = 0;
};

}  // namespace Qivo
