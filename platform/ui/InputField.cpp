/*
 * Edits one line of UTF-8 text held as bytes, with a caret that is a byte index kept on character
 * boundaries. A click leads to ActivateInputField, which takes the focus through the EventSystem;
 * typed text and keys are ignored without it. An edit updates the text and caret first, then goes
 * through Changed, which refreshes the label and placeholder before raising onValueChanged. Typing
 * and cursor keys do not touch the caret image: PlaceCaret derives its place and blink from the
 * current state in LateUpdate.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The first `limit` characters of `text` (all of it for no limit).
std::string CutToLimit(std::string text, int limit) {
  if (limit <= 0) return text;
  size_t end = 0;
  // Steps over whole characters, so the cut cannot fall inside a multi-byte sequence: with a limit
  // of 1, a text that starts with a two-byte character is cut at byte 2.
  for (int i = 0; i < limit && end < text.size(); ++i) end = NextCharacter(text, end);
  text.resize(end);
  return text;
}

bool IsControl(std::string_view character) {
  if (character.size() != 1) return false;
  // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and pass as
  // below 0x20.
  const auto c = static_cast<unsigned char>(character[0]);
  return c < 0x20 || c == 0x7F;
}

}  // namespace

void InputField::SetText(std::string text) {
  text = CutToLimit(std::move(text), characterLimit_);
  // Set before the equality test, so setting the same text still moves the caret to the end,
  // though without an event.
  caret_ = text.size();
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = CutToLimit(std::move(text), characterLimit_);
  caret_ = text_.size();
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
  // A negative limit becomes 0, which lifts the limit. Text that is now too long goes back through
  // SetText, so it is cut and onValueChanged is raised.
  characterLimit_ = std::max(0, limit);
  if (CharacterCount(text_) > static_cast<size_t>(characterLimit_) && characterLimit_ > 0)
    SetText(text_);
}

Text* InputField::textComponent() const {
  return textComponent_.get();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

Graphic* InputField::placeholder() const {
  return placeholder_.get();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

size_t InputField::caretPosition() const {
  return CharacterCount(std::string_view(text_).substr(0, caret_));
}

void InputField::SetCaretPosition(size_t characters) {
  // Walks from the start to turn a character count into a byte index; a count past the end leaves
  // the caret at the end.
  caret_ = 0;
  for (size_t i = 0; i < characters && caret_ < text_.size(); ++i)
    caret_ = NextCharacter(text_, caret_);
}

bool InputField::isFocused() const {
  // The field keeps no focus flag of its own, so it cannot disagree with the EventSystem about who
  // is focused.
  const EventSystem* events = gameObject().world().GetSystem<EventSystem>();
  return events && events->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  EventSystem::Of(gameObject().world()).SetFocus(this);
  caret_ = text_.size();
  blinkStart_ = Time::unscaledTime();
}

void InputField::DeactivateInputField() {
  EventSystem* events = gameObject().world().GetSystem<EventSystem>();
  if (!events || events->focusedField() != this) return;
  // The focus goes before the event, so an onEndEdit handler finds the field unfocused and a
  // nested call returns early instead of raising the event again.
  events->ClearFocus();
  if (Image* caret = caretImage_.get()) caret->SetEnabled(false);
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!isFocused()) return;
  bool changed = false;
  size_t count = CharacterCount(text_);
  for (size_t at = 0; at < utf8.size();) {
    const size_t next = NextCharacter(utf8, at);
    const std::string_view character = utf8.substr(at, next - at);
    at = next;
    if (IsControl(character)) continue;
    // Control characters are skipped before this test and use up no room. With a limit of 5 and
    // "abc" in the field, typing "d", a newline, "e", "f" gives "abcde" and stops at "f", with a
    // single onValueChanged for the whole call.
    if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
    text_.insert(caret_, character);
    caret_ += character.size();
    ++count;
    changed = true;
  }
  blinkStart_ = Time::unscaledTime();
  if (changed) Changed();
}

void InputField::OnKey(TextEditKey key) {
  if (!isFocused()) return;
  blinkStart_ = Time::unscaledTime();
  switch (key) {
    case TextEditKey::Backspace:
      if (caret_ > 0) {
        // The caret moves to the start of the erased character before Changed runs, so handlers
        // never see it past the end of the text.
        const size_t from = PreviousCharacter(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
      }
      break;
    case TextEditKey::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, NextCharacter(text_, caret_) - caret_);
        Changed();
      }
      break;
    case TextEditKey::Left:
      caret_ = PreviousCharacter(text_, caret_);
      break;
    case TextEditKey::Right:
      caret_ = NextCharacter(text_, caret_);
      break;
    case TextEditKey::Home:
      caret_ = 0;
      break;
    case TextEditKey::End:
      caret_ = text_.size();
      break;
    case TextEditKey::Submit:
      DeactivateInputField();
      break;
  }
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  // DeactivateInputField returns early when the focus is already elsewhere, so the image is
  // switched off here as well.
  if (Image* caret = caretImage_.get()) caret->SetEnabled(false);
  Selectable::OnDisable();
}

void InputField::OnDestroy() {
  // The caret object hangs under the label's object, not directly under this one, so it is
  // destroyed explicitly.
  if (Image* caret = caretImage_.get()) Destroy(&caret->gameObject());
}

void InputField::LateUpdate() {
  PlaceCaret();
}

void InputField::Changed() {
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.get()) label->SetText(text_);
  if (Graphic* hint = placeholder_.get()) hint->SetEnabled(text_.empty());
}

void InputField::PlaceCaret() {
  Text* label = textComponent_.get();
  if (!label) return;
  const float period = caretBlinkRate > 0.0f ? 1.0f / caretBlinkRate : 0.0f;
  const double since = Time::unscaledTime() - blinkStart_;
  // Visible for the first half of each period: at 0.85 blinks per second the period is about 1.18
  // s and the caret shows for 0.59 s. Input restarts the clock, which keeps it solid while typing.
  // A rate of 0 or less means no blinking.
  const bool show = isFocused() && (period <= 0.0f ||
                                    std::fmod(since, static_cast<double>(period)) < period * 0.5);
  Image* caret = caretImage_.get();
  if (!caret) {
    if (!show) return;
    // Made on first need under the label, so label-relative coordinates apply; it takes no
    // raycasts and cannot catch clicks meant for the field.
    GameObject* object = GameObject::Create("Caret", &label->gameObject());
    caret = object->AddComponent<Image>();
    caret->SetRaycastTarget(false);
    caretImage_ = caret;
  }
  caret->SetEnabled(show);
  if (!show) return;
  caret->SetColor(caretColor);
  const std::shared_ptr<Font> font = UiFont(label->fontSize(), label->bold());
  if (!font) return;
  const Rect r = label->rectTransform().rect();
  const float prefix =
      static_cast<float>(font->Measure(std::string_view(text_).substr(0, caret_)).x);
  const float full = static_cast<float>(font->Measure(text_).x);
  const float line = static_cast<float>(font->lineHeight());
  const int index = static_cast<int>(label->alignment());
  // The alignment counts row by row from the top, three columns each; y is flipped because rects
  // grow upwards.
  const float ax = static_cast<float>(index % 3) * 0.5f;
  const float ay = 1.0f - static_cast<float>(index / 3) * 0.5f;
  // The aligned start of the text plus the width before the caret. In a label 200 wide, centred
  // text of width 80 starts at 60; with 30 before the caret, x is 90.
  const float x = (r.width - full) * ax + prefix;
  const float y = (r.height - line) * ay + line * 0.5f;
  RectTransform& rt = RectTransform::Of(caret->gameObject());
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetSizeDelta({caretWidth, line});
  rt.SetAnchoredPosition({x, y});
}

}  // namespace engine
