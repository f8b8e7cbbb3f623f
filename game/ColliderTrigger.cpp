/*
 * Passes an object's physics callbacks on to subscribers and builds pointer events of its own. The
 * physics methods forward their argument straight away and keep no state. Pointer events are
 * polled in Update, where a press that hits this object sets a flag that the later release needs.
 */
#include "game/ColliderTrigger.h"

#include "platform/input/Pointer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace Qivo {

void ColliderTrigger::OnTriggerEnter(engine::Collider& other) {
  if (TriggerEnterEvent.HasSubscribers()) TriggerEnterEvent.Invoke(other);
}
void ColliderTrigger::OnTriggerStay(engine::Collider& other) {
  if (TriggerStayEvent.HasSubscribers()) TriggerStayEvent.Invoke(other);
}
void ColliderTrigger::OnTriggerExit(engine::Collider& other) {
  if (TriggerExitEvent.HasSubscribers()) TriggerExitEvent.Invoke(other);
}
void ColliderTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (CollisionEnterEvent.HasSubscribers()) CollisionEnterEvent.Invoke(collision);
}
void ColliderTrigger::OnCollisionStay(const engine::Collision& collision) {
  if (CollisionStayEvent.HasSubscribers()) CollisionStayEvent.Invoke(collision);
}
void ColliderTrigger::OnCollisionExit(const engine::Collision& collision) {
  if (CollisionExitEvent.HasSubscribers()) CollisionExitEvent.Invoke(collision);
}

bool ColliderTrigger::PointerHitsMe() const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return false;
  const glm::vec3 mouse = engine::Input::mousePosition();
  const engine::Ray ray = camera->ScreenPointToRay({mouse.x, mouse.y});
  const auto hit = engine::Physics::Raycast(ray.origin, ray.direction);
  // Only the hit the ray cast returns counts, so another object in front blocks the press.
  // Comparing objects, not colliders, lets any collider on this object match.
  return hit && hit->collider != nullptr && &hit->collider->gameObject() == &gameObject();
}

void ColliderTrigger::Update() {
  // Pointer events are only worth a ray cast when someone listens.
  if (!PointerDownEvent.HasSubscribers() && !PointerUpEvent.HasSubscribers()) return;
  if (engine::Input::GetMouseButtonDown(0) && !engine::EventSystem::IsPointerOverUI() &&
      PointerHitsMe()) {
    // Set even when only PointerUpEvent has subscribers, since the release below depends on it.
    pressed_ = true;
    if (PointerDownEvent.HasSubscribers()) PointerDownEvent.Invoke(*this);
  }
  if (engine::Input::GetMouseButtonUp(0) && pressed_) {
    // The release may happen away from the object. Over the UI it raises no event, yet the press
    // still ends here.
    pressed_ = false;
    if (!engine::EventSystem::IsPointerOverUI() && PointerUpEvent.HasSubscribers())
      PointerUpEvent.Invoke(*this);
  }
}

}  // namespace Qivo
