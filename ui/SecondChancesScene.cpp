/*
 * Runs a timed offer in which a countdown, a decline button and a rewarded video compete to give
 * the answer. Show stores the callback and starts two timers: the countdown tween and the delayed
 * call that reveals the decline button. Hide reports an answer to the callback, while Close drops
 * it unheard. A pending callback or a running tween is what marks the popup as open.
 */
#include "ui/SecondChancesScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/IfAlive.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/QivoABTest.h"
#include "services/QivoSauce.h"
#include "ui/NoAdsPanel.h"
#include "ui/PopupContainer.h"
#include "ui/ScreenControls.h"
#include "ui/Toast.h"

#include <utility>

namespace Qivo {

namespace {

constexpr const char* kEnableButtonContinue = "EnableButtonContinue";

}  // namespace

void SecondChancesScene::Awake() {
  WireClick(btnNothanks, *this, &SecondChancesScene::HandleOnButton_NothanksClick);
  WireClick(btnWatchRewardVideo, *this, &SecondChancesScene::HandleOnButton_WatchRewardVideoClick);
}

void SecondChancesScene::Show(std::function<void(bool)> finishCallback) {
  finishCallback_ = std::move(finishCallback);
  SetShown(btnNothanks, false);
  SetShown(btnWatchRewardVideo, true);

  const engine::Ref<SecondChancesScene> self(this);
  if (imgCountdown) imgCountdown->SetFillAmount(1.0f);
  // Without this, a countdown left from an earlier Show could finish during the new one and close
  // it with false.
  countdownTween_.Kill();
  // The ease is linear, so the ring shows the share of time left: after 2 of the 5 seconds the
  // fill is 0.6.
  countdownTween_ = engine::Tweens::Virtual(1.0f, 0.0f, kCountdownSeconds,
                                            [self](float fill) {
                                              if (self && self->imgCountdown)
                                                self->imgCountdown->SetFillAmount(fill);
                                            })
                        .SetEase(engine::Ease::Linear)
                        .SetTarget(self)
                        .OnComplete(engine::IfAlive(this, &SecondChancesScene::Hide, false));

  CancelInvoke(kEnableButtonContinue);
  Invoke(kEnableButtonContinue, QivoABTest::DelayShowButtonContinue(),
         [this] { EnableButtonContinue(); });
  if (container) container->Show();
}

void SecondChancesScene::EnableButtonContinue() {
  SetShown(btnNothanks, true);
}

void SecondChancesScene::HandleOnButton_NothanksClick() {
  PlayUiSound("button");
  Hide(false);
}

void SecondChancesScene::HandleOnButton_WatchRewardVideoClick() {
  PlayUiSound("button");
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    NoAdsPanel::Instance()->Show();
    return;
  }
  SetShown(btnWatchRewardVideo, false);
  SetShown(btnNothanks, false);
  // The timed call is cancelled too, or the no-thanks button could come back while the video
  // plays.
  CancelInvoke(kEnableButtonContinue);
  // The popup cannot time out while the video plays.
  countdownTween_.Kill();
  // The report may come after this component is gone; the toast is still shown and only the Hide
  // is skipped.
  const engine::Ref<SecondChancesScene> self(this);
  QivoSauce::ShowRewardedVideo(kPlacement, [self](bool success) {
    Toast::SayRewardedVideoOutcome(success);
    if (self) self->Hide(success);
  });
}

// The timeout, the decline and the video's report all end here. The callback is taken out of the
// member before it is called, so a second Hide, even one made from inside it, finds nothing to
// report.
void SecondChancesScene::Hide(bool isWatchedRV) {
  SetShown(btnWatchRewardVideo, false);
  SetShown(btnNothanks, false);
  if (container) container->Hide();
  // Once: whichever way it closes first is the answer.
  if (std::function<void(bool)> callback = std::exchange(finishCallback_, nullptr))
    callback(isWatchedRV);
  countdownTween_.Kill();
}

// After the video click the tween is dead but a stored callback remains, so the popup still counts
// as open and can be closed; a later video report then finds no callback to tell.
void SecondChancesScene::Close() {
  // Open from Show until its answer is given (or its countdown, for a caller that wants none).
  if (!finishCallback_ && !countdownTween_.IsActive()) return;
  finishCallback_ = nullptr;
  countdownTween_.Kill();
  CancelInvoke(kEnableButtonContinue);
  SetShown(btnWatchRewardVideo, false);
  SetShown(btnNothanks, false);
  if (container) container->Hide();
}

SecondChancesScene& SecondChancesScene::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*holder).StretchToParent();
  auto* scene = holder->AddComponent<SecondChancesScene>();
  // The popup is a child of the holder, so deactivating its panel leaves the holder active for the
  // timed call.
  PopupContainer& popup = PopupContainer::Build(*holder, "popup");
  scene->container = engine::Ref<PopupContainer>(&popup);
  engine::GameObject& panel = popup.gameObject();

  engine::GameObject* ring = engine::GameObject::Create("imgCountdown", &panel);
  engine::RectTransform::Of(*ring);
  auto* countdown = ring->AddComponent<engine::Image>();
  countdown->SetType(engine::ImageType::Filled);
  countdown->SetFillMethod(engine::FillMethod::Radial360);
  scene->imgCountdown = engine::Ref<engine::Image>(countdown);
  auto button = [&panel](const char* buttonName) {
    engine::GameObject* object = engine::GameObject::Create(buttonName, &panel);
    engine::RectTransform::Of(*object);
    object->AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
  };
  scene->btnWatchRewardVideo = button("btnWatchRewardVideo");
  scene->btnNothanks = button("btnNothanks");

  // Closed as a scene would save it, without a traced hide: nothing was shown yet.
  popup.cvGroup->SetAlpha(0.0f);
  panel.SetActive(false);
  world.EndBatch();
  return *scene;
}

}  // namespace Qivo
