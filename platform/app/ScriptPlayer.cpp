#include "platform/app/ScriptPlayer.h"

#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"

#include <cassert>
#include <cmath>

namespace engine {

namespace {
// Pixel positions are floats; 3 decimals keep "100.1" from reading back as 100.09999847.
double TracePixel(float value) {
  return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}
}  // namespace

void ScriptPlayer::Release(glm::vec2 point) {
  world_.GetSystem<Pointer>()->QueueRelease(point, PointerSource::Script);
  trace::Emit("tap", {{"x", TracePixel(point.x)}, {"y", TracePixel(point.y)}});
}

void ScriptPlayer::PollInput() {
  Pointer* pointer = world_.GetSystem<Pointer>();
  assert(pointer && "ScriptPlayer needs a Pointer in the world");
  if (quit_) return;

  bool transitioned = false;
  if (releasePending_) {
    releasePending_ = false;
    Release(tapPoint_);
    transitioned = true;
  }
  const double now = world_.clock().unscaledTime() + Clock::kEpsilon;
  while (next_ < commands_.size() && commands_[next_].time <= now) {
    const ScriptCommand& command = commands_[next_];
    if (command.action == ScriptAction::Quit) {
      if (releasePending_) return;  // a tap due with the quit still gets its release
      quit_ = true;
      ++next_;
      return;
    }
    if (transitioned) return;  // one press or release a frame: the rest waits its turn
    const glm::vec2 point = command.point.value_or(pointer->screenCentre());
    switch (command.action) {
      case ScriptAction::Tap:
        pointer->QueuePress(point, PointerSource::Script);
        tapPoint_ = point;
        releasePending_ = true;
        break;
      case ScriptAction::Press:
        pointer->QueuePress(point, PointerSource::Script);
        break;
      case ScriptAction::Release:
        Release(point);
        break;
      case ScriptAction::Quit:
        break;
    }
    transitioned = true;
    ++next_;
  }
}

}  // namespace engine
