/*
 * Turns the pointer's per-frame state into gesture events. PollInput is a small state machine: a
 * press records the start, held frames may turn the touch into a drag, and the first frame no
 * longer held ends it. Make builds a snapshot from that shared touch state, while Pick casts a
 * physics ray for the object under a point. The pointer must poll earlier in the frame, or
 * positions and presses are read a frame late.
 */
#include "platform/ui/Gestures.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {
const Camera* MainCamera() {
  const Camera* camera = Camera::main();
  if (!camera) {
    // The flag is static, so the warning appears once per run even if a camera comes and goes.
    static bool warned = false;
    if (!warned) LogWarning("Input", "a gesture asked for a world point but there is no camera");
    warned = true;
  }
  return camera;
}
}  // namespace

glm::vec3 Gesture::TouchToWorld(float depth) const {
  const Camera* camera = MainCamera();
  return camera ? camera->ScreenToWorldPoint(position.x, position.y, depth) : glm::vec3(0.0f);
}

glm::vec3 Gesture::TouchToWorld(glm::vec3 worldPoint) const {
  const Camera* camera = MainCamera();
  return camera ? TouchToWorld(camera->WorldToScreenPoint(worldPoint).z) : glm::vec3(0.0f);
}

GestureSystem& GestureSystem::Of(World& world) {
  if (GestureSystem* existing = world.GetSystem<GestureSystem>()) return *existing;
  return world.AddSystem<GestureSystem>(world);
}

GestureSystem* GestureSystem::Current() {
  return World::HasCurrent() ? World::Current().GetSystem<GestureSystem>() : nullptr;
}

void GestureSystem::SetUiCompatibility(bool enabled) {
  if (World::HasCurrent()) Of(World::Current()).settings.uiCompatibility = enabled;
}

float GestureSystem::ShorterSide() const {
  const Pointer* pointer = world_.GetSystem<Pointer>();
  const glm::ivec2 size = pointer ? pointer->screenSize() : kDefaultScreenSize;
  // The floor of 1 keeps the pixel thresholds above zero on an empty screen size. On 1080 x 1920
  // the default drag threshold is 0.01 * 1080 = 10.8 pixels.
  return static_cast<float>(std::max(1, std::min(size.x, size.y)));
}

GameObject* GestureSystem::Pick(glm::vec2 screen) const {
  const Camera* camera = Camera::main();
  PhysicsWorld* physics = world_.GetSystem<PhysicsWorld>();
  if (!camera || !physics) return nullptr;
  const Ray ray = camera->ScreenPointToRay(screen);
  const auto hit =
      physics->Raycast(ray.origin, ray.direction, PhysicsWorld::kInfinity, settings.pickLayers);
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

Gesture GestureSystem::Make(glm::vec2 position, double now) const {
  Gesture g;
  g.position = position;
  g.startPosition = start_;
  g.deltaPosition = position - last_;
  g.swipeVector = position - start_;
  g.duration = static_cast<float>(now - startTime_);
  g.pickedObject = startPick_;
  g.overUi = overUi_;
  return g;
}

void GestureSystem::PollInput() {
  const Pointer* pointer = world_.GetSystem<Pointer>();
  if (!pointer) return;
  const double now = world_.clock().unscaledTime();
  const glm::vec2 position = pointer->position();

  if (pointer->pressedThisFrame()) {
    touching_ = true;
    dragging_ = false;
    start_ = last_ = position;
    startTime_ = now;
    // Decided once at the press: a touch that later slides on or off the UI keeps its flag.
    overUi_ = uiProbe_ && uiProbe_(position);
    swallowed_ = overUi_ && !settings.uiCompatibility;
    startPick_ = swallowed_ ? nullptr : Pick(position);
    return;
  }
  if (!touching_) return;

  // Must be built before last_ is overwritten, since deltaPosition is measured from it.
  const Gesture g = Make(position, now);
  const bool moved = g.deltaPosition != glm::vec2(0.0f);
  last_ = position;
  if (pointer->held()) {
    if (swallowed_) return;
    if (!dragging_) {
      const float threshold = settings.dragThreshold * ShorterSide();
      // This is the straight distance from the start, so a finger that wanders and returns has not
      // begun a drag.
      if (glm::length(g.swipeVector) < threshold) return;
      dragging_ = true;
      dragStart.Invoke(g);
      drag.Invoke(g);
    } else if (moved) {
      drag.Invoke(g);
    }
    return;
  }

  // Released (or the pointer was lost): the touch ends here.
  touching_ = false;
  // The state is cleared before the events go out, so handlers that ask touching() or dragging()
  // already see the touch as ended.
  const bool wasDragging = dragging_;
  dragging_ = false;
  if (swallowed_) return;
  if (wasDragging) {
    if (moved) drag.Invoke(g);
    dragEnd.Invoke(g);
  }
  if (glm::length(g.swipeVector) >= settings.swipeMinDistance * ShorterSide() &&
      g.duration <= settings.swipeMaxDuration)
    swipe.Invoke(g);
  // Only this copy gets a fresh pick; the drag and swipe events keep the object from the press.
  Gesture up = g;
  up.pickedObject = Pick(position);
  touchUp.Invoke(up);
}

}  // namespace engine
