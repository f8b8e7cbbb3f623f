/*
 * Keeps the key count and shows it over kKeysToOpen.
 */
#include "meta/ChestTreasureController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <string>

namespace Qivo {

void ChestTreasureController::SetChestTreasureKeys(int keys) {
  keys_ = keys;
  // Either reference may be empty; the count is stored regardless.
  if (engine::GameObject* counter = keyCounter.get()) counter->SetActive(true);
  if (engine::Text* text = txtKeys.get())
    text->SetText(std::to_string(keys) + "/" + std::to_string(kKeysToOpen));
}

}  // namespace Qivo
