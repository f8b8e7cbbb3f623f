/*
 * Fills one reusable dialog with a title, a text and a choice of buttons, and reports the answer
 * once the dialog has closed. Show stores the caller's callback; the yes, no and close handlers
 * all end in HidePopup, which starts the closing animation and delivers the answer from its
 * completion. Awake has to run first, because it finds the animation and wires the buttons.
 */
#include "ui/PopupController.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PopupAnimation.h"
#include "ui/ScreenControls.h"

#include <glm/vec2.hpp>

#include <cassert>
#include <utility>

namespace Qivo {

namespace {
engine::Ref<PopupController> instance;
}  // namespace

PopupController* PopupController::Instance() {
  return instance.get();
}

void PopupController::Awake() {
  instance = engine::Ref<PopupController>(this);
  _popupAnim = engine::Ref<PopupAnimation>(GetComponent<PopupAnimation>());
  assert(_popupAnim && "PopupController needs a PopupAnimation on its object");
  assert(btnPanel && btnYes && btnNo && btnClose && "PopupController needs its buttons");
  WireClick(btnYes, *this, &PopupController::HandleOnButton_YesClick);
  WireClick(btnNo, *this, &PopupController::HandleOnButton_NoClick);
  WireClick(btnClose, *this, &PopupController::HandleOnButton_CloseClick);
}

void PopupController::OnDestroy() {
  // Only the current holder clears the pointer: if a second popup woke later and replaced this
  // one, destroying this one leaves the newer popup reachable.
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
  // Replaces a callback left from an earlier Show without calling it.
  _callback = std::move(callback);
  // Either button makes it a confirm popup: with isShowOk true, isShowCancle false and
  // isAllowClose true, the panel and yes appear while no and close stay hidden.
  _isConfirmPopup = isShowOk || isShowCancle;
  if (txtContent) txtContent->SetText(content);
  if (txtTitle) txtTitle->SetText(title);
  SetShown(btnPanel, _isConfirmPopup);
  SetShown(btnYes, isShowOk);
  SetShown(btnNo, isShowCancle);
  if (isPlayAnim && _popupAnim) _popupAnim->ShowAnimation();
  // Last, so a confirm popup can never be dismissed without a choice.
  SetShown(btnClose, isAllowClose && !_isConfirmPopup);
}

void PopupController::HidePopup(bool isChooseOk) {
  if (!_popupAnim) return;
  // The completion may arrive after this component is destroyed, so it holds a Ref and checks it
  // instead of using this.
  const engine::Ref<PopupController> self(this);
  _popupAnim->HideAnimation([self, isChooseOk] {
    if (!self) return;
    SetShown(self->btnYes, false);
    SetShown(self->btnNo, false);
    SetShown(self->btnPanel, false);
    // A one-shot completion: taken before the call, so a callback that opens the popup again
    // with a new one keeps it.
    std::function<void(bool)> callback = std::move(self->_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // a later close could call it again.
    self->_callback = nullptr;
    if (callback) callback(isChooseOk);
  });
}

PopupController& PopupController::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // The batch holds back Awake until the buttons below are assigned, which its assert relies on.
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
  // Centres 360 apart and widths of 300 leave a gap of 60 between yes and no.
  controller->btnYes = &MakeButton(buttons, "btnYes", {-180.0f, 0.0f}, {300.0f, 120.0f});
  controller->btnNo = &MakeButton(buttons, "btnNo", {180.0f, 0.0f}, {300.0f, 120.0f});
  controller->btnClose = &MakeButton(dialog, "btnClose", {350.0f, 250.0f}, {90.0f, 90.0f});
  world.EndBatch();
  return *controller;
}

}  // namespace Qivo
