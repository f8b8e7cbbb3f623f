// The in-game overlay: level caption and score at the top, the gem counter top right, the
// reset button top left while playing, the skip button under the gem counter, and the cheer
// slots above the knife.

#include "content/ScoreLabel.h"
#include "content/art/GemSprite.h"
#include "content/art/KeySprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/GameProgress.h"
#include "ui/GameScene.h"
#include "ui/GemUpdater.h"

namespace Qivo::layout {

namespace {

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A round icon button with a glyph for a caption.
engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, float size, glm::vec4 colour,
                            const std::string& glyph, int fontSize) {
  return kit::PillButton(parent, name, anchor, position, {size, size}, colour, glyph, fontSize);
}

// One bar of the progress widget: a rounded track with a fill stretched to the value.
engine::Slider& ProgressBar(engine::GameObject& parent, const std::string& name, float y,
                            glm::vec4 colour) {
  engine::Image& track =
      kit::Panel(parent, name, {0.5f, 0.5f}, {0.0f, y}, {420.0f, 28.0f}, kit::kGlass, 14.0f);
  auto* slider = track.gameObject().AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  slider->transition = engine::Transition::None;
  engine::GameObject* area = engine::GameObject::Create("Fill Area", &track.gameObject());
  kit::Fill(*area);
  engine::Image& fill =
      kit::Panel(*area, "Fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 28.0f}, colour, 14.0f);
  slider->SetFillRect(&engine::RectTransform::Of(fill.gameObject()));
  return *slider;
}

// The two-bar widget; the level keeps it hidden.
GameProgress& BuildGameProgress(engine::GameObject& overlay) {
  engine::GameObject& object =
      kit::Rect(overlay, "gameProgress", kTop, {0.0f, -420.0f}, {480.0f, 150.0f}).gameObject();
  auto* widget = object.AddComponent<GameProgress>();
  widget->cvGroup = engine::Ref<engine::CanvasGroup>(object.AddComponent<engine::CanvasGroup>());
  widget->txtCurrentLevel = engine::Ref<engine::Text>(
      &kit::Label(object, "txtCurrentLevel", kCentre, {0.0f, 50.0f}, {480.0f, 50.0f}, 36, ""));
  widget->playerGameProgress =
      engine::Ref<engine::Slider>(&ProgressBar(object, "playerGameProgress", -5.0f, kit::kGreen));
  widget->botGameProgress =
      engine::Ref<engine::Slider>(&ProgressBar(object, "botGameProgress", -50.0f, kit::kRed));
  return *widget;
}

// An emotion icon: a face glyph with the animator the screen switches off.
engine::Ref<engine::Animator> FaceIcon(engine::GameObject& overlay, const std::string& name,
                                       const std::string& face, glm::vec2 position) {
  engine::Text& text =
      kit::Label(overlay, name, kCentre, position, {160.0f, 160.0f}, 120, face, kit::kGold);
  return engine::Ref<engine::Animator>(text.gameObject().AddComponent<engine::Animator>());
}

}  // namespace

Hud BuildHud(engine::GameObject& canvas) {
  engine::GameObject* overlay = engine::GameObject::Create("GameScene", &canvas);
  kit::Fill(*overlay);
  auto* scene = overlay->AddComponent<GameScene>();
  Hud hud;
  hud.scene = scene;

  // Narrow enough to keep clear of the gem counter's overhanging gem: "LEVEL 100000" shrinks a
  // little on one line rather than running into it.
  engine::Text& level =
      kit::Label(*overlay, "txtLevel", kTop, {0.0f, -120.0f}, {380.0f, 100.0f}, 56, "LEVEL 1");
  kit::FitOneLine(level);
  scene->txtLevel = engine::Ref<engine::Text>(&level);
  auto* score = overlay->AddComponent<ScoreLabel>();
  engine::Text& scoreText =
      kit::Label(*overlay, "txtScore", kTop, {0.0f, -250.0f}, {500.0f, 150.0f}, 130, "0");
  kit::FitOneLine(scoreText);
  score->label = engine::Ref<engine::Text>(&scoreText);
  // The best score is a bare number: its caption stands beside it.
  kit::Label(*overlay, "txtBestCaption", kTop, {-110.0f, -345.0f}, {200.0f, 60.0f}, 40, "BEST",
             kit::kGold)
      .SetAlignment(engine::TextAnchor::MiddleRight);
  engine::Text& best = kit::Label(*overlay, "txtBest", kTop, {110.0f, -345.0f}, {200.0f, 60.0f}, 40,
                                  "0", kit::kGold);
  best.SetAlignment(engine::TextAnchor::MiddleLeft);
  kit::FitOneLine(best);
  scene->txtBest = engine::Ref<engine::Text>(&best);

  // The gem counter: a glass pill with the gem overhanging its left end.
  engine::Image& pill = kit::Panel(*overlay, "gemCounter", kTopRight, {-165.0f, -120.0f},
                                   {250.0f, 96.0f}, kit::kGlass, 48.0f);
  engine::Text& gems = kit::Label(pill.gameObject(), "txtGem", {0.5f, 0.5f}, {20.0f, 0.0f},
                                  {170.0f, 80.0f}, 60, "0");
  gems.SetAlignment(engine::TextAnchor::MiddleRight);
  kit::FitOneLine(gems);
  gems.gameObject().AddComponent<GemUpdater>();
  engine::Image& gem = kit::Icon(pill.gameObject(), "imgGem", {0.0f, 0.5f}, {16.0f, 4.0f},
                                 {120.0f, 120.0f}, GemSprite());
  scene->imgGem = engine::Ref<engine::Image>(&gem);
  hud.gemIcon = &gem.gameObject();
  hud.gemCounter = &gems;

  // The key counter, under the skip button; the treasure room shows it when it is in play.
  engine::Image& keys = kit::Panel(*overlay, "keyCounter", kTopRight, {-150.0f, -380.0f},
                                   {220.0f, 84.0f}, kit::kGlass, 42.0f);
  kit::Icon(keys.gameObject(), "imgKey", {0.0f, 0.5f}, {36.0f, 0.0f}, {96.0f, 96.0f}, KeySprite());
  hud.keyText = &kit::Label(keys.gameObject(), "txtKeys", {0.5f, 0.5f}, {30.0f, 0.0f},
                            {130.0f, 70.0f}, 48, "0/3");
  hud.keyCounter = &keys.gameObject();
  keys.gameObject().SetActive(false);

  scene->btnResetLevel = engine::Ref<engine::Button>(&RoundButton(
      *overlay, "btnResetLevel", kTopLeft, {110.0f, -120.0f}, 130.0f, kit::kBlue, "\u21BB", 76));
  scene->btnHint = engine::Ref<engine::Button>(
      &RoundButton(*overlay, "btnHint", kTopLeft, {110.0f, -290.0f}, 130.0f, kit::kGold, "?", 76));
  engine::Button& skip = kit::PillButton(*overlay, "btnSkip", kTopRight, {-170.0f, -260.0f},
                                         {240.0f, 100.0f}, kit::kOrange, "SKIP \u25B6", 46);
  scene->btnSkip = engine::Ref<engine::Button>(&skip);
  scene->btnMiniGame = engine::Ref<engine::Button>(
      &kit::PillButton(*overlay, "btnMiniGame", {0.0f, 0.0f}, {170.0f, 170.0f}, {240.0f, 120.0f},
                       kit::kGreen, "TOWN", 50));

  // Cheers come to rest in these places, above where the knife flies.
  scene->txtPerfect1 = engine::Ref<engine::Text>(&kit::Label(
      *overlay, "txtPerfect1", kCentre, {0.0f, 430.0f}, {960.0f, 150.0f}, 110, "", kit::kGold));
  scene->txtPerfect2 =
      engine::Ref<engine::Text>(&kit::Label(*overlay, "txtPerfect2", kCentre, {0.0f, 290.0f},
                                            {960.0f, 150.0f}, 96, "", {1.0f, 0.55f, 0.35f, 1.0f}));

  scene->iconSmile = FaceIcon(*overlay, "iconSmile", "\u263A", {-300.0f, 200.0f});
  scene->iconCry = FaceIcon(*overlay, "iconCry", "\u2639", {300.0f, 200.0f});
  scene->gameProgress = engine::Ref<GameProgress>(&BuildGameProgress(*overlay));
  return hud;
}

}  // namespace Qivo::layout
