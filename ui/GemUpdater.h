#pragma once
// GemUpdater: a gem counter that always shows the balance. Put it on the object of the counter's
// UI text: it takes that text at creation, shows GameController's Gem each time it is enabled
// and follows every change of the balance (OnGemChanged) for as long as it exists, hidden or not.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

namespace Qivo {

class GemUpdater : public engine::Component {
 public:
  // Shows `money` as a plain decimal integer (no separators).
  void SetMoney(int money);

  // The counter's text, taken from this object at creation (null when it has none).
  engine::Text* txtMoney() const { return txtMoney_.get(); }

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<engine::Text> txtMoney_;
  // The event is static and outlives every scene; the subscription ends with the component, so
  // a destroyed one is never called.
  engine::Subscription gemSubscription_;
};

}  // namespace Qivo
