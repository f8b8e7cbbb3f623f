#pragma once
// ColliderTrigger: hands a collider's contact callbacks, and pointer presses on it, to whoever
// subscribed. The knife's two colliders carry one each, so the knife can tell its blade's
// contacts from its body's.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace Qivo {

class ColliderTrigger : public engine::Component {
 public:
  engine::Event<engine::Collider&> TriggerEnterEvent;
  engine::Event<engine::Collider&> TriggerStayEvent;
  engine::Event<engine::Collider&> TriggerExitEvent;
  engine::Event<const engine::Collision&> CollisionEnterEvent;
  engine::Event<const engine::Collision&> CollisionExitEvent;
  engine::Event<const engine::Collision&> CollisionStayEvent;
  // Pressed on this object's collider, and released after such a press; nothing while the
  // pointer is over the UI.
  engine::Event<ColliderTrigger&> PointerDownEvent;
  engine::Event<ColliderTrigger&> PointerUpEvent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void Update() override;

 private:
  // Whether the pointer under the main camera hits a collider of this object.
  bool PointerHitsMe() const;

  bool pressed_ = false;
};

}  // namespace Qivo
