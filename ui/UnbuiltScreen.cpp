#include "ui/UnbuiltScreen.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

#include <utility>

namespace Qivo::detail {

void EndInTheNextFrame(std::string_view tag, std::string_view warning, std::function<void()> end) {
  engine::LogWarning(tag, warning);
  // A zero-length delayed call completes in the next frame's tween step.
  engine::Tweens::DelayedCall(0.0f, std::move(end));
}

}  // namespace Qivo::detail
