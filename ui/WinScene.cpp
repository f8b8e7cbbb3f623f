#include "ui/WinScene.h"

#include "platform/tween/Tweens.h"

namespace Qivo {

void WinScene::Show(std::function<void()> finishCallback) {
  // Until the screen has its own panel it closes straight away; the callback still comes from a
  // later tween update, as it would after the player's tap, never from inside the state change.
  engine::Tweens::DelayedCall(0.0f, [callback = std::move(finishCallback)] {
    if (callback) callback();
  });
}

}  // namespace Qivo
