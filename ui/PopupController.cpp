#include "ui/PopupController.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PopupAnimation.h"

#include <glm/vec2.hpp>

#include <cassert>
#include <utility>

namespace Qivo {

namespace {
engine::Ref<PopupController> instance;

// A child at `position` from the parent's centre, `size` big: a starting layout in which no
// control covers another, for the scene to restyle.
engine::GameObject& MakeRect(engine::GameObject& parent, const char* name, glm::vec2 position,
                             glm::vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return *object;
}

engine::Ref<engine::Button> MakeButton(engine::GameObject& parent, const char* name,
                                       glm::vec2 position, glm::vec2 size) {
  engine::GameObject& object = MakeRect(parent, name, position, size);
  object.AddComponent<engine::Image>();
  return engine::Ref<engine::Button>(object.AddComponent<engine::Button>());
}
}  // namespace

PopupController* PopupController::Instance() {
  return instance.get();
}

void PopupController::Awake() {
  instance = engine::Ref<PopupController>(this);
  _popupAnim = engine::Ref<PopupAnimation>(GetComponent<PopupAnimation>());
  assert(_popupAnim && "PopupController needs a PopupAnimation on its object");
  assert(btnPanel && btnYes && btnNo && btnClose && "PopupController needs its buttons");
  const engine::Ref<PopupController> self(this);
  if (btnYes)
    btnYes->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_YesClick();
    });
  if (btnNo)
    btnNo->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_NoClick();
    });
  if (btnClose)
    btnClose->onClick.Subscribe([self] {
      if (self) self->HandleOnButton_CloseClick();
    });
}

void PopupController::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void PopupController::HandleOnButton_YesClick() {
  HidePopup(true);
}

void PopupController::HandleOnButton_NoClick() {
  HidePopup(false);
}

void PopupController::HandleOnButton_CloseClick() {
  btnClose->gameObject().SetActive(false);
  HidePopup(false);
}

void PopupController::Show(const std::string& title, const std::string& content, bool isShowOk,
                           bool isShowCancle, bool isPlayAnim, bool isAllowClose,
                           std::function<void(bool)> callback) {
  _callback = std::move(callback);
  _isConfirmPopup = isShowOk || isShowCancle;
  if (txtContent) txtContent->SetText(content);
  if (txtTitle) txtTitle->SetText(title);
  if (btnPanel) btnPanel->SetActive(_isConfirmPopup);
  if (btnYes) btnYes->gameObject().SetActive(isShowOk);
  if (btnNo) btnNo->gameObject().SetActive(isShowCancle);
  if (isPlayAnim && _popupAnim) _popupAnim->ShowAnimation();
  // Last, so a confirm popup can never be dismissed without a choice.
  if (btnClose) btnClose->gameObject().SetActive(isAllowClose && !_isConfirmPopup);
}

void PopupController::HidePopup(bool isChooseOk) {
  if (!_popupAnim) return;
  const engine::Ref<PopupController> self(this);
  _popupAnim->HideAnimation([self, isChooseOk] {
    if (!self) return;
    if (self->btnYes) self->btnYes->gameObject().SetActive(false);
    if (self->btnNo) self->btnNo->gameObject().SetActive(false);
    if (self->btnPanel) self->btnPanel->SetActive(false);
    // A one-shot completion: taken before the call, so a callback that opens the popup again
    // with a new one keeps it.
    std::function<void(bool)> callback = std::move(self->_callback);
    self->_callback = nullptr;
    if (callback) callback(isChooseOk);
  });
}

PopupController& PopupController::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  world.BeginBatch();
  PopupAnimation& popup = PopupAnimation::Build(parent, std::move(name));
  engine::GameObject& dialog = popup.popupPanel->gameObject();
  auto* controller = popup.gameObject().AddComponent<PopupController>();
  auto text = [&](const char* childName, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = MakeRect(dialog, childName, position, size);
    return engine::Ref<engine::Text>(object.AddComponent<engine::Text>());
  };
  controller->txtTitle = text("txtTitle", {0.0f, 220.0f}, {640.0f, 100.0f});
  controller->txtContent = text("txtContent", {0.0f, 40.0f}, {700.0f, 220.0f});
  engine::GameObject& buttons = MakeRect(dialog, "btnPanel", {0.0f, -200.0f}, {700.0f, 140.0f});
  controller->btnPanel = engine::Ref<engine::GameObject>(&buttons);
  controller->btnYes = MakeButton(buttons, "btnYes", {-180.0f, 0.0f}, {300.0f, 120.0f});
  controller->btnNo = MakeButton(buttons, "btnNo", {180.0f, 0.0f}, {300.0f, 120.0f});
  controller->btnClose = MakeButton(dialog, "btnClose", {350.0f, 250.0f}, {90.0f, 90.0f});
  world.EndBatch();
  return *controller;
}

}  // namespace Qivo
