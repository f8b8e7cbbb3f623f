/*
 * Gives the screens null-tolerant helpers for sounds and button states, and builds plain rects and
 * buttons, MakeButton being MakeRect plus two components.
 */
#include "ui/ScreenControls.h"

#include "game/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Qivo {

void PlayUiSound(const char* name) {
  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound(name, false, 1.0f, 0.05f);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  // Switches the button's whole object, so its image disappears with it; SetInteractable leaves
  // the object's active flag alone.
  if (button) button->gameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  // This overload serves plain holders such as a button panel, whose children are hidden along
  // with it.
  if (object) object->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

engine::GameObject& MakeRect(engine::GameObject& parent, const char* name, glm::vec2 position,
                             glm::vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return *object;
}

engine::Button& MakeButton(engine::GameObject& parent, const char* name, glm::vec2 position,
                           glm::vec2 size) {
  engine::GameObject& object = MakeRect(parent, name, position, size);
  object.AddComponent<engine::Image>();
  return *object.AddComponent<engine::Button>();
}

}  // namespace Qivo
