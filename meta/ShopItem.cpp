/*
 * Keeps an item's unlock flag and its two panels in agreement by changing them only in Unlock,
 * which Init also uses.
 */
#include "meta/ShopItem.h"

#include "platform/core/GameObject.h"

namespace Qivo {

void ShopItem::Init(int index, bool unlocked) {
  index_ = index;
  Unlock(unlocked);
}

void ShopItem::Unlock(bool unlocked) {
  isUnlocked_ = unlocked;
  if (panelLock) panelLock->SetActive(!unlocked);
  if (panelUnlock) panelUnlock->SetActive(unlocked);
}

void ShopItem::HandleOnButton_ShopItemClicked() {
  if (isUnlocked_ && EnableMe) EnableMe(index_);
}

}  // namespace Qivo
