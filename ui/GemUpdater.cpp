/*
 * Writes the gem balance into a text through SetMoney, reached both from enabling and from the
 * balance event.
 */
#include "ui/GemUpdater.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

#include <string>

namespace Qivo {

void GemUpdater::Awake() {
  txtMoney_ = GetComponent<engine::Text>();
  if (!txtMoney_)
    engine::LogWarning("GemUpdater", "\"" + name() + "\" has no Text: the balance is not shown");
  gemSubscription_ =
      GameController::OnGemChanged.Subscribe(engine::kScoped, [this](int gems) { SetMoney(gems); });
}

void GemUpdater::OnEnable() {
  // Read directly because the event was only subscribed to, not asked for the present balance; the
  // controller must already exist here.
  SetMoney(GameController::Instance()->Gem());
}

void GemUpdater::SetMoney(int money) {
  if (txtMoney_) txtMoney_->SetText(std::to_string(money));
}

}  // namespace Qivo
