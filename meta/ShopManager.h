#pragma once
// ShopManager: the catalogue of collectible knives. The level loop listens for the player
// picking another knife and reloads the level with it.

#include "game/Singleton.h"
#include "platform/core/Event.h"

namespace Qivo {

class ShopManager : public Singleton<ShopManager> {
 public:
  // Raised with the picked item's index.
  engine::Event<int> OnShopItemSelected;
};

}  // namespace Qivo
