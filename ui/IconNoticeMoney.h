#pragma once
// IconNoticeMoney: the marker that lights up once the player can afford a shop unlock. Put it
// on the marker's object with a CanvasGroup: it takes that group at creation, sets its alpha
// each time it is enabled and on every change of the balance (OnGemChanged): 1 from
// QivoGameConfig::ShopUnlockItemPrice gems up, else 0. The object itself stays active.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace Qivo {

class IconNoticeMoney : public engine::Component {
 public:
  // Lights the marker when `gems` reaches the unlock price, hides it below.
  void SetStatus(int gems);

  // The marker's group, taken from this object at creation (null when it has none).
  engine::CanvasGroup* cv() const { return cv_.get(); }

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<engine::CanvasGroup> cv_;
  // The event is static and outlives every scene; the subscription ends with the component, so
  // a destroyed one is never called.
  engine::Subscription gemSubscription_;
};

}  // namespace Qivo
