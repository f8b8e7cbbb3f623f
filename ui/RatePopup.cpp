/*
 * Asks for a smile or a sad face and remembers a smile in the player preferences under a key that
 * includes the application version. Each button handler starts the closing animation first; the
 * smile then writes the flag that IsRateForThisVersion reads, and the sad face hands over to the
 * feedback form. Awake subscribes the handlers once, so the buttons must be assigned before it
 * runs.
 */
#include "ui/RatePopup.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/IfAlive.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/FeedbackPopupManager.h"
#include "ui/PopupAnimation.h"

#include <glm/vec2.hpp>

#include <cassert>
#include <utility>

namespace Qivo {

namespace {
engine::Ref<RatePopup> instance;

// A button at `position` from the dialog's centre, `size` big: a starting layout in which no
// control covers another, for the scene to restyle.
engine::Ref<engine::Button> MakeButton(engine::GameObject& parent, const char* name,
                                       glm::vec2 position, glm::vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  object->AddComponent<engine::Image>();
  return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
}
}  // namespace

RatePopup* RatePopup::Instance() {
  return instance.get();
}

std::string RatePopup::RateKey() {
  // The version follows with no separator, so a new version string yields a new key and the
  // earlier flag no longer counts.
  return std::string(GAME_IS_RATE_FOR_VERSION) + engine::Application::version();
}

bool RatePopup::IsRateForThisVersion() {
  // A missing key falls back to "FALSE", which differs from RATED_VALUE, so a version not yet
  // rated reads as unrated.
  return engine::PlayerPrefs::GetString(RateKey(), "FALSE") == RATED_VALUE;
}

void RatePopup::Awake() {
  instance = engine::Ref<RatePopup>(this);
  assert(PopupAnim && "RatePopup needs its PopupAnim");
  // Each button may be left unset and is then skipped, unlike PopupAnim, which the assert demands.
  if (BtnSmile)
    BtnSmile->onClick.Subscribe(engine::IfAlive(this, &RatePopup::HandleOnButton_SmileClick));
  if (BtnSad) BtnSad->onClick.Subscribe(engine::IfAlive(this, &RatePopup::HandleOnButton_SadClick));
  if (BtnClose)
    BtnClose->onClick.Subscribe(engine::IfAlive(this, &RatePopup::HandleOnButton_CloseClick));
}

void RatePopup::OnDestroy() {
  // Leaves the pointer alone when a later RatePopup has already taken it over.
  if (instance.get() == this) instance = {};
}

void RatePopup::Show() {
  if (PopupAnim) PopupAnim->ShowAnimation();
}

void RatePopup::HidePopup(bool /*isChooseOk*/) {
  if (PopupAnim) PopupAnim->HideAnimation();
}

void RatePopup::HandleOnButton_CloseClick() {
  if (PopupAnim) PopupAnim->HideAnimation();
}

void RatePopup::HandleOnButton_SmileClick() {
  if (PopupAnim) PopupAnim->HideAnimation();
  // Marked at once, not when the dialog is gone: a tap during a transition still counts.
  engine::PlayerPrefs::SetString(RateKey(), RATED_VALUE);
}

void RatePopup::HandleOnButton_SadClick() {
  // No preference is written here: a sad answer leaves the rated flag as it was.
  if (PopupAnim) PopupAnim->HideAnimation();
  if (FeedbackPopupManager* feedback = FeedbackPopupManager::Instance())
    feedback->Show();
  else
    engine::LogWarning("RatePopup", "no feedback form in this scene to open");
}

RatePopup& RatePopup::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // Inside the batch the component wakes only at EndBatch, when PopupAnim and the buttons Awake
  // subscribes to are set.
  world.BeginBatch();
  PopupAnimation& popup = PopupAnimation::Build(parent, std::move(name));
  engine::GameObject& dialog = popup.popupPanel->gameObject();
  auto* rate = popup.gameObject().AddComponent<RatePopup>();
  rate->PopupAnim = engine::Ref<PopupAnimation>(&popup);
  rate->BtnSmile = MakeButton(dialog, "BtnSmile", {-180.0f, -60.0f}, {260.0f, 260.0f});
  rate->BtnSad = MakeButton(dialog, "BtnSad", {180.0f, -60.0f}, {260.0f, 260.0f});
  rate->BtnClose = MakeButton(dialog, "BtnClose", {350.0f, 250.0f}, {90.0f, 90.0f});
  world.EndBatch();
  return *rate;
}

}  // namespace Qivo
