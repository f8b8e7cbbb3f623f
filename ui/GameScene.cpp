#include "ui/GameScene.h"

#include "game/GameController.h"
#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/routine/RoutineWaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace Qivo {

namespace {
engine::Ref<GameScene> instance;

void PlayButtonSound() {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("button", false, 1.0f, 0.05f);
}
}  // namespace

GameScene* GameScene::Instance() {
  return instance.get();
}

void GameScene::Awake() {
  instance = engine::Ref<GameScene>(this);
  if (btnResetLevel) {
    const engine::Ref<GameScene> self(this);
    btnResetLevel->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_ResetLevelClick();
    });
  }
  Reset();
}

void GameScene::Start() {
  if (imgGem) gemScale_ = imgGem->transform().localScale();
}

void GameScene::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void GameScene::HandleOnButton_ResetLevelClick() {
  PlayButtonSound();
  GameController::Instance()->ReplayLevelWithAds();
}

void GameScene::SetLevel(int currentLevel) {
  if (txtLevel) txtLevel->SetText("LEVEL " + std::to_string(currentLevel + 1));
}

void GameScene::SetBestScore(int bestScore) {
  if (txtBest) txtBest->SetText(std::to_string(bestScore));
}

void GameScene::ShowButtonResetLevel(bool show) {
  if (btnResetLevel) btnResetLevel->gameObject().SetActive(show);
}

void GameScene::ShowButtonSkip(bool show) {
  if (btnSkip) btnSkip->gameObject().SetActive(show);
}

void GameScene::Reset() {
  for (const engine::Ref<engine::Text>& text : {txtPerfect1, txtPerfect2}) {
    if (!text) continue;
    text->gameObject().SetActive(false);
    engine::UiTweens::Fade(*text, 0.0f, 0.0f);
  }
  // Forgotten, not stopped: a running cheer plays to its end, then frees its slot.
  slotOwner_[0] = slotOwner_[1] = 0;
  if (btnHint) btnHint->gameObject().SetActive(false);
  if (btnSkip) btnSkip->SetInteractable(true);
}

void GameScene::ShowPerfect(const std::string& text) {
  int slot = -1;
  if (slotOwner_[0] == 0)
    slot = 0;
  else if (slotOwner_[1] == 0)
    slot = 1;
  if (slot < 0) return;
  engine::Ref<engine::Text> target = slot == 0 ? txtPerfect1 : txtPerfect2;
  slotOwner_[slot] = ++nextCheer_;
  if (!target) {
    slotOwner_[slot] = 0;
    return;
  }
  target->SetText(text);
  StartRoutine(CheerRoutine(target, slot));
}

engine::Routine GameScene::CheerRoutine(engine::Ref<engine::Text> text, int slot) {
  engine::RectTransform& rect = text->rectTransform();
  const glm::vec2 origin = rect.anchoredPosition();
  text->gameObject().SetActive(true);
  rect.SetAnchoredPosition({origin.x, origin.y - 100.0f});
  engine::UiTweens::AnchorPosY(rect, origin.y, 0.7f);
  text->SetAlpha(0.0f);
  engine::UiTweens::Fade(*text, 1.0f, 0.3f);
  co_await engine::WaitForSeconds(0.8f);
  if (!text) co_return;
  engine::UiTweens::Fade(*text, 0.0f, 0.3f);
  engine::Tween leave =
      engine::UiTweens::AnchorPosY(text->rectTransform(), origin.y + 100.0f, 0.7f);
  co_await engine::WaitForSeconds(0.7f);
  if (!text) co_return;
  // The rise ends in this very frame, but tweens advance after routines: stop it first, or its
  // last step would undo the move home.
  leave.Kill();
  text->rectTransform().SetAnchoredPosition(origin);
  text->gameObject().SetActive(false);
  // The slot is freed whoever holds it now: a cheer forgotten by Reset still ends by freeing
  // the slot a newer cheer may have taken since, as the game has always done.
  slotOwner_[slot] = 0;
}

void GameScene::ShakeGem() {
  if (!imgGem) return;
  engine::Transform& icon = imgGem->transform();
  const glm::vec3 rest = gemScale_;
  const engine::Ref<engine::Image> image = imgGem;
  engine::Tweens::Kill(&icon);
  engine::Tweens::Scale(icon, rest * 1.2f, 0.1f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([image, rest] {
        if (image) image->transform().SetLocalScale(rest);
      });
}

}  // namespace Qivo
