#pragma once
// OfferPopup: what the two offer popups (the shop offer and the one-time offer) share. Both show
// their no-thanks button only after the remotely tuned delay, take a rewarded video for an item
// the same way, turn their model stands forever, and rewind those turns when they close.

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Component;
class Transform;
}  // namespace engine

namespace Qivo {

struct OfferPopup {
  // The timed call that shows an offer's no-thanks button.
  static constexpr const char* kEnableNoThanks = "EnableButtonNoThanks";

  // Runs `enable` on `popup` after QivoABTest::DelayShowButtonContinue() seconds, as the timed
  // call kEnableNoThanks.
  static void ScheduleNoThanks(engine::Component& popup, std::function<void()> enable);

  // The press of an offer's video button. It plays "button"; without a ready video it opens the
  // no-video notice and changes nothing else. Otherwise it hides `video` and `noThanks`, cancels
  // the pending no-thanks call on `popup` and shows the video under `placement`. When the video
  // pays, `unlock` runs; when it was cut short, or `unlock` found nothing to unlock and returned
  // false, both buttons show again. Nothing runs once `popup` is gone.
  static void WatchVideoForItem(engine::Component& popup, const char* placement,
                                const engine::Ref<engine::Button>& video,
                                const engine::Ref<engine::Button>& noThanks,
                                std::function<bool()> unlock);

  // Turns `stand` toward (0, 0, 0) from its start rotation in 1 s, then on by the same step in
  // every 1 s loop, forever: its start rotation sets the turning speed.
  static engine::Tween TurnStand(engine::Transform& stand);

  // Puts each tween back at its start value, then kills it.
  static void RewindAndKill(std::vector<engine::Tween> tweens);
};

}  // namespace Qivo
