// The no-video notice and the dialog popups (message, rating, feedback): a card on the dim with
// a title, a line of text and the buttons.

#include "content/art/RingSprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/FeedbackPopupManager.h"
#include "ui/NoAdsPanel.h"
#include "ui/PopupAnimation.h"
#include "ui/PopupContainer.h"
#include "ui/PopupController.h"
#include "ui/RatePopup.h"
#include "ui/Toast.h"

namespace Qivo::layout {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A springing dialog's look: the dim on its mask, the card on its panel, `size` big.
engine::GameObject& StyleDialog(PopupAnimation& animation, glm::vec2 size) {
  // The mask must already carry an Image, since it is used without a check. The card's Image below
  // is optional and is added when the panel has none.
  animation.maskPanel->gameObject().GetComponent<engine::Image>()->SetColor(kit::kDim);
  engine::RectTransform& dialog = *animation.popupPanel;
  dialog.SetSizeDelta(size);
  engine::Image* card = dialog.gameObject().GetComponent<engine::Image>();
  if (!card) card = dialog.gameObject().AddComponent<engine::Image>();
  kit::StylePanel(*card, kit::kCard, 60.0f, true);
  // This is the panel, not the popup's root, so a title added to it belongs to the card.
  return dialog.gameObject();
}

// A dialog's title, drawn under what the dialog already holds.
void DialogTitle(engine::GameObject& dialog, float y, const std::string& title) {
  engine::Text& text = kit::Label(dialog, "txtTitle", kCentre, {0.0f, y}, {700.0f, 110.0f}, 64,
                                  title, kit::kInk, false);
  // Index 0 does not hide the title behind the card: the card is an Image on the dialog itself,
  // not one of its children.
  text.gameObject().SetSiblingIndex(0);
}

void CloseButton(engine::Button& button) {
  // Anchored to the parent's top right corner and moved 30 units inwards both ways, so it keeps to
  // the corner whatever the dialog's size.
  kit::Place(button.gameObject(), {1.0f, 1.0f}, {-30.0f, -30.0f}, {100.0f, 100.0f});
  kit::StyleButton(button, kit::kRed, "\u2715", 52);
}

}  // namespace

// Unlike the dialogs below, this notice has no panel of its own to style, so a card is created
// inside the container and the title and message are made its children.
NoAdsPanel& BuildNoVideoNotice(engine::GameObject& canvas) {
  NoAdsPanel& panel = NoAdsPanel::Build(canvas, "NoAdsPanel");
  engine::GameObject& notice = panel.container->gameObject();
  notice.AddComponent<engine::Image>()->SetColor(kit::kDim);
  engine::Image& card =
      kit::Panel(notice, "card", kCentre, {0.0f, 0.0f}, {820.0f, 640.0f}, kit::kCard, 60.0f, true);
  // The container already holds things when the card is added; moving the card to the back lets
  // them be drawn over it.
  card.gameObject().SetSiblingIndex(0);
  kit::Label(card.gameObject(), "txtTitle", kCentre, {0.0f, 190.0f}, {720.0f, 110.0f}, 72,
             "NO VIDEO", kit::kInk, false);
  engine::Text& message = kit::Label(
      card.gameObject(), "txtMessage", kCentre, {0.0f, 40.0f}, {680.0f, 160.0f}, 48,
      "There is no video to watch right now. Please try again in a moment.", kit::kInkSoft, false);
  // Keeps the message at its set size of 48 instead of letting it be resized to fit the box.
  message.SetResizeTextForBestFit(false);
  kit::PlaceButton(*panel.btnClose, kCentre, {0.0f, -190.0f}, {380.0f, 140.0f}, kit::kBlue, "OK",
                   64);
  return panel;
}

// Styles the popup's existing texts and buttons rather than adding new ones. Its PopupAnimation
// must sit on the popup's own object, as it is fetched there and used without a check.
PopupController& BuildMessagePopup(engine::GameObject& canvas) {
  PopupController& popup = PopupController::Build(canvas, "PopupController");
  StyleDialog(*popup.gameObject().GetComponent<PopupAnimation>(), {860.0f, 680.0f});

  kit::Place(popup.txtTitle->gameObject(), kCentre, {0.0f, 220.0f}, {700.0f, 110.0f});
  kit::StyleText(*popup.txtTitle, 68, kit::kInk, false);
  kit::Place(popup.txtContent->gameObject(), kCentre, {0.0f, 50.0f}, {720.0f, 200.0f});
  kit::StyleText(*popup.txtContent, 46, kit::kInkSoft, false);
  popup.txtContent->SetResizeTextForBestFit(false);
  kit::Place(*popup.btnPanel, kCentre, {0.0f, -200.0f}, {760.0f, 140.0f});
  // YES covers x from -360 to -20 and NO from 20 to 360, which leaves a gap of 40 and fits the 760
  // wide button panel.
  kit::PlaceButton(*popup.btnYes, kCentre, {-190.0f, 0.0f}, {340.0f, 130.0f}, kit::kGreen, "YES",
                   56);
  kit::PlaceButton(*popup.btnNo, kCentre, {190.0f, 0.0f}, {340.0f, 130.0f}, kit::kRed, "NO", 56);
  CloseButton(*popup.btnClose);
  return popup;
}

RatePopup& BuildRatePopup(engine::GameObject& canvas) {
  RatePopup& rate = RatePopup::Build(canvas, "RatePopup");
  engine::GameObject& dialog = StyleDialog(*rate.PopupAnim, {860.0f, 640.0f});
  DialogTitle(dialog, 190.0f, "ENJOYING THE GAME?");
  // Two faces of 250 units centred 170 either side of the middle, so 90 units stay free between
  // them.
  kit::PlaceButton(*rate.BtnSmile, kCentre, {-170.0f, -70.0f}, {250.0f, 250.0f}, kit::kGreen,
                   "\u263A", 170);
  kit::PlaceButton(*rate.BtnSad, kCentre, {170.0f, -70.0f}, {250.0f, 250.0f}, kit::kInkSoft,
                   "\u2639", 170);
  CloseButton(*rate.BtnClose);
  return rate;
}

// Dresses the form that FeedbackPopupManager::Build returns: the text box first, then the send
// button with its separate label and spinner, then cancel.
FeedbackPopupManager& BuildFeedbackPopup(engine::GameObject& canvas) {
  FeedbackPopupManager& form = FeedbackPopupManager::Build(canvas, "FeedbackPopupManager");
  engine::GameObject& dialog = StyleDialog(*form.PopupAnimation, {860.0f, 820.0f});
  DialogTitle(dialog, 300.0f, "TELL US MORE");

  engine::GameObject& box = form.TxtContent->gameObject();
  kit::Place(box, kCentre, {0.0f, 60.0f}, {720.0f, 320.0f});
  kit::StylePanel(*box.GetComponent<engine::Image>(), kit::kTrack, 30.0f);
  box.GetComponent<engine::Image>()->SetRaycastTarget(true);  // the field takes the tap
  engine::Text& typed = *form.TxtContent->textComponent();
  // The lower left offset is positive and the upper right one negative, so both move the text
  // inwards. In the 720 by 320 box this leaves 660 by 272 for typing.
  kit::Fill(typed.gameObject()).SetOffsetMin({30.0f, 24.0f});
  engine::RectTransform::Of(typed.gameObject()).SetOffsetMax({-30.0f, -24.0f});
  typed.SetFontSize(40);
  typed.SetBold(false);
  typed.SetColor(kit::kInk);
  typed.SetAlignment(engine::TextAnchor::UpperLeft);

  // The caption is empty because the form has its own label object for it, TxtSend, which is
  // filled in below. Text given here as well would be a second caption.
  kit::PlaceButton(*form.BtnSend, kCentre, {180.0f, -270.0f}, {320.0f, 130.0f}, kit::kGreen, "",
                   56);
  engine::GameObject& sendLabel = *form.TxtSend;
  kit::Fill(sendLabel);
  kit::StyleText(*sendLabel.GetComponent<engine::Text>(), 56, kit::kWhite);
  sendLabel.GetComponent<engine::Text>()->SetText("SEND");
  engine::GameObject& spinner = *form.Spiner;
  kit::Place(spinner, kCentre, {0.0f, 0.0f}, {80.0f, 80.0f});
  engine::Image& ring = *spinner.GetComponent<engine::Image>();
  // The ring's band is 0.16 of its size, so at 80 units it is about 13 wide.
  ring.SetSprite(RingSprite());
  ring.SetRaycastTarget(false);
  kit::PlaceButton(*form.BtnCancel, kCentre, {-180.0f, -270.0f}, {320.0f, 130.0f}, kit::kInkSoft,
                   "CANCEL", 50);
  return form;
}

// Turns the toast's container into a dark, partly transparent pill and fits its text inside.
Toast& BuildToast(engine::GameObject& canvas) {
  Toast& toast = Toast::Build(canvas, "Toast");
  engine::GameObject& panel = toast.container->gameObject();
  // Low, over the banner's strip and under the start button, the win card and the lose
  // screen's buttons: it covers nothing the player reads or presses.
  kit::Place(panel, {0.5f, 0.0f}, {0.0f, 190.0f}, {640.0f, 100.0f});
  engine::Image* pill = panel.AddComponent<engine::Image>();
  kit::StylePanel(*pill, {0.10f, 0.06f, 0.22f, 0.88f}, 55.0f, true);
  engine::Text& text = *toast.txtToast;
  // Insets of 40 at the sides and 10 above and below leave the text 560 by 80 of the 640 by 100
  // pill.
  kit::Fill(text.gameObject()).SetOffsetMin({40.0f, 10.0f});
  engine::RectTransform::Of(text.gameObject()).SetOffsetMax({-40.0f, -10.0f});
  kit::StyleText(text, 48, kit::kWhite);
  // A long message shrinks to stay on one line, since the pill has a fixed size and does not grow
  // with its text.
  kit::FitOneLine(text);
  return toast;
}

}  // namespace Qivo::layout
