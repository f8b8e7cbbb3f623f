/*
 * Runs the overlay for a lost level. Show stores the caller's callback and fades the overlay in;
 * the retry button runs that callback and fades out, while Close drops it unrun. The skip button
 * offers a rewarded video instead and moves on to the next level if it succeeds. The fades share
 * one canvas group, so each kills the tween before it.
 */
#include "ui/LoseScene.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/routine/RoutineWaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/QivoBehaviour.h"
#include "services/QivoSauce.h"
#include "ui/NoAdsPanel.h"
#include "ui/ScreenControls.h"
#include "ui/Toast.h"
#include "ui/UnbuiltScreen.h"

#include <utility>

namespace Qivo {

namespace {

engine::Ref<LoseScene> instance;

}  // namespace

LoseScene* LoseScene::Instance() {
  return instance.get();
}

void LoseScene::Awake() {
  instance = engine::Ref<LoseScene>(this);
  // Starts inactive at alpha 0, so the first Show has a full fade to run.
  if (container) {
    container->gameObject().SetActive(false);
    container->SetAlpha(0.0f);
  }
  WireClick(btnRetryLevel, *this, &LoseScene::HandleOnButton_RetryLevelClick);
  WireClick(btnSkip, *this, &LoseScene::HandleOnButton_SkipClick);
  SetShown(btnSkip, QivoBehaviour::Config().DevMode == DevelopmentMode::RELEASE);
}

void LoseScene::OnDestroy() {
  // Another LoseScene may have woken since and taken the slot; only the one it still holds may
  // clear it.
  if (instance.get() == this) instance = {};
}

void LoseScene::Show(std::function<void()> finishCallback) {
  PlayUiSound("level_failed");
  SetShown(btnRetryLevel, false);
  StartRoutine(ShowRoutine(std::move(finishCallback)));
  if (!btnRetryLevel) {
    // Without the retry button the game would stay in LOSE.
    EndUnbuiltScreen(*this, "LoseScene",
                     "no retry button in this scene: the level is retried at once",
                     &LoseScene::HandleOnButton_RetryLevelClick);
  }
}

engine::Routine LoseScene::ShowRoutine(std::function<void()> finishCallback) {
  finishCallback_ = std::move(finishCallback);
  if (container) {
    // A fade-out still running from the last retry would deactivate the overlay when it ends.
    engine::Tweens::Kill(container.get());
    container->gameObject().SetActive(true);
    engine::UiTweens::Fade(*container, 1.0f, kFadeSeconds);
  }
  co_await engine::NextFrame();
  SetShown(btnRetryLevel, true);
}

// The field is emptied before the callback runs, so a callback that leads to another Show does not
// lose the one stored there.
void LoseScene::HandleOnButton_RetryLevelClick() {
  PlayUiSound("button");
  // Once: a second press during the fade-out only fades on.
  if (std::function<void()> callback = std::exchange(finishCallback_, nullptr)) callback();
  FadeOut();
}

void LoseScene::Close() {
  finishCallback_ = nullptr;
  // A fade-in still in its first frame would bring the retry button back.
  StopAllRoutines();
  if (container && container->gameObject().activeSelf()) FadeOut();
}

void LoseScene::FadeOut() {
  if (!container) return;
  // The fade can outlast this component, so its end handler holds its own reference to the group
  // and checks it, instead of capturing this.
  const engine::Ref<engine::CanvasGroup> group = container;
  engine::Tweens::Kill(group.get());
  engine::UiTweens::Fade(*group, 0.0f, kFadeSeconds).OnComplete([group] {
    if (group) group->gameObject().SetActive(false);
  });
}

void LoseScene::HandleOnButton_SkipClick() {
  PlayUiSound("button");
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    NoAdsPanel::Instance()->Show();
    return;
  }
  // Blocks a second request while the video is pending; either outcome enables the button again,
  // since the same overlay serves later losses.
  SetInteractable(btnSkip, false);
  const engine::Ref<LoseScene> self(this);
  QivoSauce::ShowRewardedVideo(kPlacement, [self](bool success) {
    Toast::SayRewardedVideoOutcome(success);
    // The scene may be gone when the video ends: the outcome is still announced, but no level
    // change follows.
    if (!self) return;
    if (success) {
      // Straight on, with the lost level's score still paid; the overlay goes at once (first, so
      // the next level's READY finds nothing left to fade).
      if (self->container) self->container->gameObject().SetActive(false);
      GameController::Instance()->NextLevel();
    }
    SetInteractable(self->btnSkip, true);
  });
}

LoseScene& LoseScene::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // The batch holds back Awake until EndBatch, so it finds the container to hide and the buttons
  // to wire.
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*holder).StretchToParent();
  auto* scene = holder->AddComponent<LoseScene>();
  engine::GameObject* overlay = engine::GameObject::Create("container", holder);
  engine::RectTransform::Of(*overlay).StretchToParent();
  scene->container = engine::Ref<engine::CanvasGroup>(overlay->AddComponent<engine::CanvasGroup>());
  auto button = [overlay](const char* buttonName) {
    engine::GameObject* object = engine::GameObject::Create(buttonName, overlay);
    engine::RectTransform::Of(*object);
    object->AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
  };
  scene->btnRetryLevel = button("btnRetryLevel");
  scene->btnSkip = button("btnSkip");
  world.EndBatch();
  return *scene;
}

}  // namespace Qivo
