#include "platform/ui/UiSnapshot.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

// An enabled Canvas on `object` makes it a canvas root when none was found above it.
bool HasEnabledCanvas(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->enabled();
}

// Lists `object` and its active descendants; `above` is what the canvas groups over it add up
// to. The groups are folded in the way the canvas walk folds them when it draws, so the alpha
// reads as drawn.
void ListTree(GameObject& object, CanvasGroupState above, std::vector<UiObjectState>& out) {
  if (!object.activeSelf()) return;
  const Graphic* graphic = nullptr;
  const Button* button = nullptr;
  for (const auto& component : object.components()) {
    const Component* c = component.get();
    if (auto* b = ComponentCast<const Button>(c); b && !button) button = b;
    if (!c->enabled()) continue;
    if (auto* group = ComponentCast<const CanvasGroup>(c)) {
      above.Apply(*group);
    } else if (auto* g = ComponentCast<const Graphic>(c); g && !graphic) {
      graphic = g;
    }
  }
  UiObjectState state;
  state.path = UiPath(object);
  state.alpha = above.alpha * (graphic ? graphic->alpha() : 1.0f);
  if (auto* text = ComponentCast<const Text>(graphic)) state.text = text->text();
  if (button) state.interactable = button->IsInteractable();
  out.push_back(std::move(state));
  for (size_t i = 0; i < object.childCount(); ++i) ListTree(*object.GetChild(i), above, out);
}

// Looks for root canvases in `object`'s active subtree.
void FindCanvases(GameObject& object, std::vector<UiObjectState>& out) {
  if (!object.activeSelf()) return;
  if (HasEnabledCanvas(object)) {
    ListTree(object, CanvasGroupState{}, out);
    return;
  }
  for (size_t i = 0; i < object.childCount(); ++i) FindCanvases(*object.GetChild(i), out);
}

}  // namespace

std::vector<UiObjectState> SnapshotUi(World& world) {
  std::vector<UiObjectState> objects;
  world.ForEachRoot([&](GameObject& root) { FindCanvases(root, objects); });
  return objects;
}

std::string UiSnapshotJson(const std::vector<UiObjectState>& objects) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const UiObjectState& object : objects) {
    nlohmann::ordered_json entry;
    entry["path"] = object.path;
    if (object.text) entry["text"] = *object.text;
    // Three decimals: a fade's 0.3 reads as 0.3, not as 0.30000001192092896.
    entry["alpha"] = std::round(static_cast<double>(object.alpha) * 1000.0) / 1000.0;
    if (object.interactable) entry["interactable"] = *object.interactable;
    list.push_back(std::move(entry));
  }
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
