#include "content/GameUiBuilder.h"

#include "content/ScoreLabel.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GameScene.h"
#include "ui/LoseScene.h"
#include "ui/SecondChancesScene.h"
#include "ui/StartScene.h"
#include "ui/WinScene.h"

#include <string>

namespace Qivo {

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.16f, 0.2f, 0.3f, 1.0f};

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, int fontSize, const std::string& text,
                    glm::vec4 colour = kWhite) {
  auto* label =
      Rect(parent, name, anchor, position, size).gameObject().AddComponent<engine::Text>();
  label->SetFontSize(fontSize);
  label->SetBold(true);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(colour);
  label->SetText(text);
  label->SetRaycastTarget(false);
  return *label;
}

engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                            const std::string& caption) {
  engine::RectTransform& rect = Rect(parent, name, anchor, position, size);
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetColor(colour);
  image->SetCornerRadius(size.y * 0.5f);
  auto* button = rect.gameObject().AddComponent<engine::Button>();
  Label(rect.gameObject(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, size, 44, caption);
  return *button;
}

}  // namespace

void BuildGameUi(GameController& game) {
  engine::GameObject* root = engine::GameObject::Create("GameUICanvas");
  root->AddComponent<engine::Canvas>();
  game.GameUICanvas = engine::Ref<engine::GameObject>(root);

  // In-game overlay.
  engine::GameObject* overlay = engine::GameObject::Create("GameScene", root);
  engine::RectTransform& full = engine::RectTransform::Of(*overlay);
  full.SetAnchorMin({0.0f, 0.0f});
  full.SetAnchorMax({1.0f, 1.0f});
  full.SetSizeDelta({0.0f, 0.0f});
  auto* scene = overlay->AddComponent<GameScene>();
  scene->txtLevel = engine::Ref<engine::Text>(
      &Label(*overlay, "txtLevel", {0.5f, 1.0f}, {0.0f, -150.0f}, {700.0f, 110.0f}, 80, "LEVEL 1"));
  auto* score = overlay->AddComponent<ScoreLabel>();
  score->label = engine::Ref<engine::Text>(
      &Label(*overlay, "txtScore", {0.5f, 1.0f}, {0.0f, -270.0f}, {500.0f, 120.0f}, 100, "0"));
  scene->txtPerfect1 =
      engine::Ref<engine::Text>(&Label(*overlay, "txtPerfect1", {0.5f, 0.5f}, {0.0f, 420.0f},
                                       {900.0f, 140.0f}, 96, "", {1.0f, 0.86f, 0.25f, 1.0f}));
  scene->txtPerfect2 =
      engine::Ref<engine::Text>(&Label(*overlay, "txtPerfect2", {0.5f, 0.5f}, {0.0f, 280.0f},
                                       {900.0f, 140.0f}, 96, "", {1.0f, 0.6f, 0.3f, 1.0f}));
  scene->btnResetLevel = engine::Ref<engine::Button>(
      &RoundButton(*overlay, "btnResetLevel", {0.0f, 1.0f}, {130.0f, -150.0f}, {200.0f, 110.0f},
                   {0.95f, 0.45f, 0.35f, 1.0f}, "RETRY"));
  game.GameScene = engine::Ref<GameScene>(scene);

  // Start screen: a hint to tap, over the level's number.
  engine::GameObject* start = engine::GameObject::Create("StartScene", root);
  auto* startScene = start->AddComponent<StartScene>();
  engine::RectTransform& panel =
      Rect(*start, "Panel", {0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 300.0f});
  Label(panel.gameObject(), "txtTap", {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 120.0f}, 84,
        "TAP TO FLIP", kWhite);
  startScene->panel = engine::Ref<engine::GameObject>(&panel.gameObject());
  startScene->txtLevel =
      engine::Ref<engine::Text>(&Label(panel.gameObject(), "txtLevel", {0.5f, 0.5f}, {0.0f, 80.0f},
                                       {900.0f, 90.0f}, 56, "LEVEL 1", kInk));
  startScene->Hide();
  game.StartScene = engine::Ref<StartScene>(startScene);

  game.WinScene = engine::Ref<WinScene>(root->AddComponent<WinScene>());
  game.LoseScene = engine::Ref<LoseScene>(root->AddComponent<LoseScene>());
  game.SecondChancesScene =
      engine::Ref<SecondChancesScene>(root->AddComponent<SecondChancesScene>());
}

}  // namespace Qivo
