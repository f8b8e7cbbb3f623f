#pragma once
// ShopItem: one collectible knife of the shop's catalogue, on its cell. It knows its place in
// the catalogue and whether the player owns it, shows the locked or the unlocked look, and when
// its cell is tapped while unlocked asks the shop to select it. The shop gives every item its
// index and unlock state; the offers and the win screen read them.
//
// Scene references, set by the scene builder (each may be absent):
//   panelLock    the locked look, shown exactly while the item is locked
//   panelUnlock  the unlocked look, shown exactly while it is unlocked
//   shopItemGo   the item's 3D model, which the offers instantiate on their stands
// The cell's button is bound to HandleOnButton_ShopItemClicked by the builder.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace Qivo {

class ShopItem : public engine::Component {
 public:
  // Raised with the item's index when the unlocked cell is tapped; the shop sets it.
  std::function<void(int)> EnableMe;
  engine::Ref<engine::GameObject> panelLock;
  engine::Ref<engine::GameObject> panelUnlock;
  engine::Template shopItemGo;

  int Index() const { return index_; }
  bool IsUnlocked() const { return isUnlocked_; }

  // Stores the catalogue position and applies Unlock with `unlocked`.
  void Init(int index, bool unlocked);
  // Stores the flag and shows the matching look.
  void Unlock(bool unlocked);
  // Raises EnableMe with the index, only while unlocked and when a handler is set.
  void HandleOnButton_ShopItemClicked();

 private:
  int index_ = 0;
  bool isUnlocked_ = false;
};

}  // namespace Qivo
