#include "platform/input/Pointer.h"

namespace engine {

void Pointer::QueuePress(glm::vec2 position, PointerSource source) {
  queue_.push_back({Kind::Press, source, position});
}

void Pointer::QueueRelease(glm::vec2 position, PointerSource source) {
  queue_.push_back({Kind::Release, source, position});
}

void Pointer::QueueMove(glm::vec2 position) {
  queue_.push_back({Kind::Move, PointerSource::Mouse, position});
}

void Pointer::PollInput() {
  pressed_ = false;
  released_ = false;
  bool transitioned = false;
  size_t used = 0;
  for (; used < queue_.size(); ++used) {
    const Queued& event = queue_[used];
    if (event.kind == Kind::Move) {
      position_ = event.position;
      continue;
    }
    if (event.kind == Kind::Press) {
      if (held_) continue;  // a second source pressing the one pointer changes nothing
      if (transitioned) break;
      held_ = true;
      pressed_ = true;
      holder_ = event.source;
    } else {
      if (!held_ || event.source != holder_) continue;
      if (transitioned) break;
      held_ = false;
      released_ = true;
    }
    position_ = event.position;
    transitioned = true;
  }
  // What is left (everything after a second transition) waits for the next frame, in order.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));

  // A new touch belongs to whoever is on top when it goes down; one already down becomes the
  // overlay's if the overlay is up now.
  if (pressed_) {
    taken_ = overlayUp_ || InCoveredArea(position_);
  } else if (overlayUp_ && (held_ || released_)) {
    taken_ = true;
  }
}

void Pointer::SetCoveredArea(glm::vec2 min, glm::vec2 size) {
  coveredMin_ = min;
  coveredMax_ = min + size;
}

bool Pointer::InCoveredArea(glm::vec2 p) const {
  return p.x >= coveredMin_.x && p.y >= coveredMin_.y && p.x < coveredMax_.x && p.y < coveredMax_.y;
}

void Pointer::SetOverlayUp(bool up) {
  overlayUp_ = up;
  if (up && (held_ || released_)) taken_ = true;
}

namespace {
const Pointer* CurrentPointer() {
  return World::HasCurrent() ? World::Current().GetSystem<Pointer>() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const Pointer* p = CurrentPointer();
  return button == 0 && p && p->pressedThisFrame();
}

bool Input::GetMouseButton(int button) {
  const Pointer* p = CurrentPointer();
  return button == 0 && p && p->held();
}

bool Input::GetMouseButtonUp(int button) {
  const Pointer* p = CurrentPointer();
  return button == 0 && p && p->releasedThisFrame();
}

glm::vec3 Input::mousePosition() {
  const Pointer* p = CurrentPointer();
  return p ? glm::vec3(p->position(), 0.0f) : glm::vec3(0.0f);
}

}  // namespace engine
