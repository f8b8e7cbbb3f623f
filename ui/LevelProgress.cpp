/*
 * Redraws the whole marker row from a single level id: the id's remainder by the row's length
 * picks the current marker, and the icons and scale follow from each marker's index compared with
 * it.
 */
#include "ui/LevelProgress.h"

#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/ui/Text.h"

#include <glm/vec3.hpp>

#include <string>

namespace Qivo {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void LevelProgress::Awake() {
  if (hasShown_) return;
  for (const LevelItem& item : items) {
    SetShown(item.IconPassed, false);
    SetShown(item.IconPlaying, false);
  }
}

void LevelProgress::Show(int levelId) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  hasShown_ = true;
  // The current level's place in its group.
  const int p = levelId % n;
  // With five markers, level 7 gives p = 2: the numbers read 6 to 10, two markers show passed and
  // the third plays.
  for (int i = 0; i < n; ++i) {
    const LevelItem& item = items[static_cast<size_t>(i)];
    if (item.TextLevel)
      item.TextLevel->SetText(std::to_string(engine::SaturatingAdd(levelId - p, i + 1)));
    SetShown(item.IconPassed, i < p);
    SetShown(item.IconPlaying, i == p);
    if (item.Item) item.Item->transform().SetLocalScale(glm::vec3(i == p ? kPlayingScale : 1.0f));
  }
}

}  // namespace Qivo
