#include "ui/StartScene.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Qivo {

void StartScene::Show() {
  shown_ = true;
  if (panel) panel->SetActive(true);
}

void StartScene::Hide() {
  shown_ = false;
  if (panel) panel->SetActive(false);
}

void StartScene::ShowLevelProgress(bool show, int level) {
  level_ = level;
  if (!txtLevel) return;
  txtLevel->gameObject().SetActive(show);
  txtLevel->SetText("LEVEL " + std::to_string(level + 1));
}

}  // namespace Qivo
