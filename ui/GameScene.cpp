#include "ui/GameScene.h"

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/render/Animator.h"
#include "platform/routine/RoutineWaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/QivoLog.h"
#include "services/QivoSauce.h"
#include "ui/GameProgress.h"
#include "ui/NoAdsPanel.h"
#include "ui/Toast.h"

#include <string>

namespace Qivo {

namespace {
engine::Ref<GameScene> instance;

void PlayButtonSound() {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("button", false, 1.0f, 0.05f);
}

// Wires a button of the screen to one of its handlers, for as long as the screen lives.
void Wire(const engine::Ref<engine::Button>& button, GameScene& scene,
          void (GameScene::*handler)()) {
  if (!button) return;
  const engine::Ref<GameScene> self(&scene);
  button->onClick.Subscribe([self, handler] {
    if (self) (self.get()->*handler)();
  });
}

void HideIcon(const engine::Ref<engine::Animator>& icon) {
  if (!icon) return;
  icon->SetEnabled(false);
  icon->gameObject().SetActive(false);
}
}  // namespace

GameScene* GameScene::Instance() {
  return instance.get();
}

void GameScene::Awake() {
  instance = engine::Ref<GameScene>(this);
  Wire(btnResetLevel, *this, &GameScene::HandleOnButton_ResetLevelClick);
  Wire(btnHint, *this, &GameScene::HandleOnButton_HintClick);
  Wire(btnSkip, *this, &GameScene::HandleOnButton_SkipClick);
  Wire(btnMiniGame, *this, &GameScene::HandleOnButton_MiniGameClick);
  // The car town comes with a later build; until then nothing may open it.
  if (btnMiniGame) btnMiniGame->gameObject().SetActive(false);
  Reset();
}

void GameScene::Start() {
  if (imgGem) gemScale_ = imgGem->transform().localScale();
}

void GameScene::OnDisable() {
  PutCheerBack(0);
  PutCheerBack(1);
}

void GameScene::HandleOnButton_ResetLevelClick() {
  PlayButtonSound();
  GameController::Instance()->ReplayLevelWithAds();
}

void GameScene::HandleOnButton_SkipClick() {
  PlayButtonSound();
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    NoAdsPanel::Instance()->Show();
    return;
  }
  // Locked while the video plays, so a second press cannot ask for a second one.
  if (btnSkip) btnSkip->SetInteractable(false);
  // Nothing may win, lose or score behind the video: the knife waits where it is.
  const engine::Ref<PlayerController> knife = GameController::GameState == GameState::PLAY
                                                  ? GameController::Instance()->PlayerController
                                                  : engine::Ref<PlayerController>();
  if (knife) knife->HoldPlay();
  const engine::Ref<GameScene> self(this);
  QivoSauce::ShowRewardedVideo(kSkipPlacement, [self, knife](bool success) {
    Toast::SayRewardedVideoOutcome(success);
    // A screen gone by the time the video ends took its level with it: nothing to skip.
    if (!self) return;
    // The video was the price of the skip: no interstitial on top of it. Without it the level
    // goes on from where it was held.
    if (success) {
      GameController::Instance()->NextLevel();
    } else if (knife) {
      knife->ResumePlay();
    }
    if (self->btnSkip) self->btnSkip->SetInteractable(true);
  });
}

void GameScene::HandleOnButton_HintClick() {
  PlayButtonSound();
  QivoSauce::ShowRewardedVideo(kHintPlacement, [](bool) {});
  if (btnHint) btnHint->gameObject().SetActive(false);
}

void GameScene::HandleOnButton_MiniGameClick() {
  PlayButtonSound();
  QivoLog::LogW("GAME", "The car town is not available in this build");
}

void GameScene::SetLevel(int currentLevel) {
  if (txtLevel)
    txtLevel->SetText("LEVEL " + std::to_string(engine::SaturatingAdd(currentLevel, 1)));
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

void GameScene::SetPlayerGameProgress(float progress, float max) {
  if (gameProgress) gameProgress->SetPlayerGameProgress(progress, max);
}

void GameScene::SetBotGameProgress(float progress, float max) {
  if (gameProgress) gameProgress->SetBotGameProgress(progress, max);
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
  HideIcon(iconSmile);
  HideIcon(iconCry);
  if (gameProgress) gameProgress->Hide();
}

void GameScene::ShowPerfect(const std::string& text) {
  int slot = -1;
  if (slotOwner_[0] == 0)
    slot = 0;
  else if (slotOwner_[1] == 0)
    slot = 1;
  if (slot < 0) return;  // two cheers are up already
  const engine::Ref<engine::Text> target = slot == 0 ? txtPerfect1 : txtPerfect2;
  if (!target) return;
  slotOwner_[slot] = ++nextCheer_;
  target->SetText(text);
  StartRoutine(CheerRoutine(target, slot));
}

engine::Routine GameScene::CheerRoutine(engine::Ref<engine::Text> text, int slot) {
  engine::RectTransform& rect = text->rectTransform();
  if (cheersRunning_[slot]++ == 0) cheerHome_[slot] = rect.anchoredPosition();
  const glm::vec2 origin = cheerHome_[slot];
  const auto end = [this, slot] {
    if (cheersRunning_[slot] > 0) --cheersRunning_[slot];
    // The slot is freed whoever holds it now: a cheer forgotten by Reset still ends by freeing
    // the slot a newer cheer may have taken since, as the game has always done.
    slotOwner_[slot] = 0;
  };

  text->gameObject().SetActive(true);
  rect.SetAnchoredPosition({origin.x, origin.y - 100.0f});
  engine::UiTweens::AnchorPosY(rect, origin.y, 0.7f);
  text->SetAlpha(0.0f);
  engine::UiTweens::Fade(*text, 1.0f, 0.3f);
  co_await engine::WaitForSeconds(0.8f);
  if (!text) {
    end();
    co_return;
  }

  engine::UiTweens::Fade(*text, 0.0f, 0.3f);
  engine::Tween leave =
      engine::UiTweens::AnchorPosY(text->rectTransform(), origin.y + 100.0f, 0.7f);
  co_await engine::WaitForSeconds(0.7f);
  if (!text) {
    end();
    co_return;
  }

  // The rise ends in this very frame, but tweens advance after routines: stop it first, or its
  // last step would undo the move home.
  leave.Kill();
  text->rectTransform().SetAnchoredPosition(origin);
  text->gameObject().SetActive(false);
  end();
}

void GameScene::PutCheerBack(int slot) {
  if (cheersRunning_[slot] == 0) return;
  // The overlay going inactive stopped the cheer mid-flight; without this its text would come
  // back wherever it was, with its slot taken for good.
  cheersRunning_[slot] = 0;
  slotOwner_[slot] = 0;
  const engine::Ref<engine::Text>& text = slot == 0 ? txtPerfect1 : txtPerfect2;
  if (!text) return;
  engine::RectTransform& rect = text->rectTransform();
  engine::Tweens::Kill(&rect);
  engine::Tweens::Kill(static_cast<const engine::Graphic*>(text.get()));
  rect.SetAnchoredPosition(cheerHome_[slot]);
  text->SetAlpha(0.0f);
  text->gameObject().SetActive(false);
}

void GameScene::ShakeGem() {
  if (!imgGem) return;
  engine::Transform& icon = imgGem->transform();
  const glm::vec3 rest = gemScale_;
  const engine::Ref<engine::Image> image = imgGem;
  // A pulse still running would leave the icon mid-way; the new one ends at rest anyway.
  engine::Tweens::Kill(&icon);
  engine::Tweens::Scale(icon, rest * 1.2f, 0.1f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([image, rest] {
        if (image) image->transform().SetLocalScale(rest);
      });
}

}  // namespace Qivo
