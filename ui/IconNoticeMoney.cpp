/*
 * Turns the gem balance into a marker's alpha, with enabling and the balance event both going
 * through SetStatus.
 */
#include "ui/IconNoticeMoney.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "services/QivoGameConfig.h"

namespace Qivo {

void IconNoticeMoney::Awake() {
  cv_ = GetComponent<engine::CanvasGroup>();
  // A missing group only warns: the subscription is still made, and SetStatus then does nothing.
  if (!cv_)
    engine::LogWarning("IconNoticeMoney",
                       "\"" + name() + "\" has no CanvasGroup: the marker never changes");
  gemSubscription_ = GameController::OnGemChanged.Subscribe(engine::kScoped,
                                                            [this](int gems) { SetStatus(gems); });
}

void IconNoticeMoney::OnEnable() {
  SetStatus(GameController::Instance()->Gem());
}

void IconNoticeMoney::SetStatus(int gems) {
  // The price itself is enough: were it 500, 499 gems would give 0 and 500 would give 1.
  if (cv_) cv_->SetAlpha(gems < QivoGameConfig::ShopUnlockItemPrice ? 0.0f : 1.0f);
}

}  // namespace Qivo
