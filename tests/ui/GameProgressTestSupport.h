#pragma once
// The in-game screen's two-bar progress widget laid out as the scene has it, for the tests of
// the widget and of the screen that drives it.

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/GameProgress.h"

namespace test {

// An object "gameProgress" under `parent` (a root when null) carrying the widget and its canvas
// group, with the level text "txtCurrentLevel" and the sliders "player" and "bot", all wired.
inline Qivo::GameProgress& BuildGameProgress(engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create("gameProgress", parent);
  auto* widget = root->AddComponent<Qivo::GameProgress>();
  widget->cvGroup = root->AddComponent<engine::CanvasGroup>();
  widget->txtCurrentLevel =
      engine::GameObject::Create("txtCurrentLevel", root)->AddComponent<engine::Text>();
  widget->playerGameProgress =
      engine::GameObject::Create("player", root)->AddComponent<engine::Slider>();
  widget->botGameProgress = engine::GameObject::Create("bot", root)->AddComponent<engine::Slider>();
  return *widget;
}

}  // namespace test
