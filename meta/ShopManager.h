#pragma once
// ShopManager: the catalogue of collectible knives. The level loop listens for the player
// picking another knife and reloads the level with it.

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace Qivo {

class ShopManager : public engine::Singleton<ShopManager> {
 public:
  // Raised with the picked item's index.
  engine::Event<int> OnShopItemSelected;
};

}  // namespace Qivo
