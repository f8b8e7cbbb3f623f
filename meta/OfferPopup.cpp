/*
 * Holds the steps the offer popups share and keeps no state: popup, buttons and tweens come in
 * from the caller. ScheduleNoThanks and WatchVideoForItem are tied together by the name
 * kEnableNoThanks, under which one starts the timed call and the other cancels it. The turns made
 * by TurnStand never end by themselves, so the caller keeps them and hands them to RewindAndKill
 * on closing.
 */
#include "meta/OfferPopup.h"

#include "platform/core/Component.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "services/QivoABTest.h"
#include "services/QivoSauce.h"
#include "ui/NoAdsPanel.h"
#include "ui/ScreenControls.h"
#include "ui/Toast.h"

#include <glm/vec3.hpp>

#include <utility>

namespace Qivo {

void OfferPopup::ScheduleNoThanks(engine::Component& popup, std::function<void()> enable) {
  popup.Invoke(kEnableNoThanks, QivoABTest::DelayShowButtonContinue(), std::move(enable));
}

void OfferPopup::WatchVideoForItem(engine::Component& popup, const char* placement,
                                   const engine::Ref<engine::Button>& video,
                                   const engine::Ref<engine::Button>& noThanks,
                                   std::function<bool()> unlock) {
  PlayUiSound("button");
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    NoAdsPanel::Instance()->Show();
    return;
  }
  SetShown(video, false);
  SetShown(noThanks, false);
  // A call still pending would bring the no-thanks button back while the video runs.
  popup.CancelInvoke(kEnableNoThanks);
  const engine::Ref<engine::Component> alive(&popup);
  QivoSauce::ShowRewardedVideo(placement,
                               [alive, video, noThanks, unlock = std::move(unlock)](bool success) {
                                 Toast::SayRewardedVideoOutcome(success);
                                 if (!alive) return;
                                 // On a true result both buttons stay hidden, since the popup is
                                 // then on its way to closing.
                                 if (success && unlock()) return;
                                 SetShown(video, true);
                                 // Shown even if its delay had not yet run out, because the timed
                                 // call was cancelled above.
                                 SetShown(noThanks, true);
                               });
}

engine::Tween OfferPopup::TurnStand(engine::Transform& stand) {
  // A stand starting at 30 degrees reaches 0 after 1 s, then -30, then -60: a full turn in 12 s.
  // One starting at 0 has no step to repeat and stands still.
  return engine::Tweens::LocalRotate(stand, glm::vec3(0.0f), 1.0f, engine::RotateMode::Fast)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
}

void OfferPopup::RewindAndKill(std::vector<engine::Tween> tweens) {
  for (engine::Tween& tween : tweens) {
    // The rewind comes first, as a killed tween can no longer move its target back.
    tween.Rewind();
    tween.Kill();
  }
}

}  // namespace Qivo
