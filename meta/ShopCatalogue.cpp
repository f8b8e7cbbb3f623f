/*
 * Works out which items are unlocked and selected from PlayerPrefs on each request, with no copy
 * kept here. GetAllShopItems is the base of the other operations: it lists the items and sets
 * their state from the store. An unlock is written to the store first, then passes through
 * EnableItem and HandleSelectedItem to the shop's listeners.
 */
#include "meta/ShopCatalogue.h"

#include "meta/ShopItem.h"
#include "meta/ShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "services/JsonUtils.h"
#include "services/QivoLog.h"

#include <algorithm>
#include <string>

namespace Qivo {

using engine::PlayerPrefs;

ShopManager* ShopCatalogue::Shop() {
  return engine::FindObjectOfType<ShopManager>();
}

std::vector<int> ShopCatalogue::UnlockedItems() {
  // A missing key means nothing is unlocked yet, so it returns before the parser could treat it as
  // an unreadable list.
  if (!PlayerPrefs::HasKey(SHOP_DATA_KEY)) return {};
  return JsonUtils::TryDeserializeObject<std::vector<int>>(PlayerPrefs::GetString(SHOP_DATA_KEY))
      .value_or(std::vector<int>{});
}

std::vector<ShopItem*> ShopCatalogue::GetAllShopItems() {
  ShopManager* shop = Shop();
  if (shop == nullptr) return {};
  std::vector<ShopItem*> items =
      shop->gameObject().GetComponentsInChildren<ShopItem>(/*includeInactive=*/true);
  const std::vector<int> unlocked = UnlockedItems();
  for (size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    // With [3,0] stored and five items, items 0 and 3 become unlocked and 1, 2 and 4 locked.
    items[i]->Init(index, std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end());
    // Set on each read, so a tap on any listed cell leads to EnableItem.
    items[i]->EnableMe = [](int itemId) { EnableItem(itemId); };
  }
  return items;
}

std::vector<ShopItem*> ShopCatalogue::GetNotUnlockedShopItems() {
  std::vector<ShopItem*> locked;
  for (ShopItem* item : GetAllShopItems())
    if (!item->IsUnlocked()) locked.push_back(item);
  return locked;
}

void ShopCatalogue::UnlockItem(ShopItem& item) {
  const std::vector<ShopItem*> items = GetAllShopItems();
  const auto found = std::find(items.begin(), items.end(), &item);
  // An item outside the shop has no catalogue place to store: a scene wiring mistake.
  if (found == items.end()) {
    QivoLog::LogE("SHOP", "UnlockItem: \"" + item.name() + "\" is not in the shop's catalogue");
    return;
  }
  const int id = static_cast<int>(found - items.begin());
  std::vector<int> unlocked = UnlockedItems();
  unlocked.push_back(id);
  // Must come before EnableItem, which calls GetAllShopItems again and resets each item from the
  // store: an unlock not yet stored would be shown as locked again.
  PlayerPrefs::SetString(SHOP_DATA_KEY, JsonUtils::SerializeObject(unlocked));
  item.Unlock(true);
  EnableItem(id);
}

void ShopCatalogue::EnableItem(int itemId) {
  const int count = static_cast<int>(GetAllShopItems().size());
  const int current = PlayerPrefs::GetInt(CURRENT_ITEM_INDEX_KEY, 0);
  // With five items only 0 to 4 pass. An empty catalogue has count 0 and refuses every id.
  if (current < 0 || current >= count || itemId < 0 || itemId >= count) return;
  // Stored before the event, so a listener that reads the key finds the new selection.
  PlayerPrefs::SetInt(CURRENT_ITEM_INDEX_KEY, itemId);
  HandleSelectedItem(itemId);
}

void ShopCatalogue::HandleSelectedItem(int index) {
  ShopManager* shop = Shop();
  if (shop == nullptr || !shop->OnShopItemSelected.HasSubscribers()) return;
  QivoLog::Log("SHOP", "Shop prefab ID: " + std::to_string(index));
  shop->OnShopItemSelected.Invoke(index);
}

}  // namespace Qivo
