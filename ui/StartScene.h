#pragma once
// StartScene: the screen shown in READY, before the first tap of a level, with the level
// progress markers. The flow controller shows and hides it and tells it the level.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Qivo {

class StartScene : public engine::Component {
 public:
  // The screen's root panel and its level text, set by the scene builder.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> txtLevel;

  void Show();
  void Hide();
  void ShowLevelProgress(bool show, int level);

  bool isShown() const { return shown_; }
  int shownLevel() const { return level_; }

 private:
  bool shown_ = false;
  int level_ = 0;
};

}  // namespace Qivo
