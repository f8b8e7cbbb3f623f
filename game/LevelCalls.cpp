#include "game/LevelCalls.h"

#include "platform/tween/Tweens.h"

#include <utility>

namespace Qivo::LevelCalls {

namespace {
// The kill-by-target identity every level call carries (its address; not a char, which the
// tweens would take for a string id).
constexpr int kLevelCall = 0;
}  // namespace

engine::Tween After(float seconds, std::function<void()> action) {
  return engine::Tweens::DelayedCall(seconds, std::move(action), /*ignoreTimeScale=*/true)
      .SetTarget(&kLevelCall);
}

int CancelAll() {
  return engine::Tweens::Kill(static_cast<const void*>(&kLevelCall));
}

}  // namespace Qivo::LevelCalls
