#pragma once
// ShopCatalogue: the shop's catalogue and its unlocks, for the win screen and the offers, ahead
// of the shop's own screen (paging, the random pick, the unlock buttons), which comes with the
// rest of the meta-game and then takes these operations over.
//
// The catalogue is every ShopItem below the scene's ShopManager, inactive ones included, in
// hierarchy order: the pages in order, each page's items in display order. An item's index is
// its position there, and it is unlocked exactly when the stored unlocked list holds that index.
// Every read brings the items in step with the store, so the invariant holds whoever unlocked
// what. Without a shop in the scene, or with a shop that holds no items, the catalogue is empty.
//
// Stored: "SHOP_DATA_KEY", the unlocked indices in unlock order as a compact JSON array ([3,0]);
// "CURRENT_ITEM_INDEX_KEY", the selected index (default 0). An unreadable list reads as empty,
// with one log line.

#include <string_view>
#include <vector>

namespace Qivo {

class ShopItem;
class ShopManager;

class ShopCatalogue {
 public:
  ShopCatalogue() = delete;

  static constexpr std::string_view SHOP_DATA_KEY = "SHOP_DATA_KEY";
  static constexpr std::string_view CURRENT_ITEM_INDEX_KEY = "CURRENT_ITEM_INDEX_KEY";

  // The scene's shop, or null when there is none (this never makes one).
  static ShopManager* Shop();

  // The whole catalogue in order, each item's index and look brought in step with the store.
  static std::vector<ShopItem*> GetAllShopItems();
  // A new list of the locked items, in catalogue order.
  static std::vector<ShopItem*> GetNotUnlockedShopItems();
  // The stored unlocked indices, in the order they were unlocked.
  static std::vector<int> UnlockedItems();

  // Appends the item's index to the stored list, shows it unlocked and selects it, so a new
  // item is always the one in use.
  static void UnlockItem(ShopItem& item);
  // Stores `itemId` as the selection and announces it, when both it and the stored selection
  // are catalogue indices.
  static void EnableItem(int itemId);
  // Logs "Shop prefab ID: " and the index under "SHOP", then raises the shop's
  // OnShopItemSelected; nothing when nobody listens.
  static void HandleSelectedItem(int index);
};

}  // namespace Qivo
