/*
 * Builds and styles the UI objects the screen layouts are made of. Place and Fill set an object's
 * rectangle, Rect creates a child and places it, and Label, Panel, Icon and PillButton add a
 * component on top of Rect. The Style calls hold the look itself and also work on objects that
 * already exist, so new and restyled widgets come out alike. No state is kept here: everything
 * lives in the objects and their components. Size has to be set before a button is styled, because
 * its rounding is worked out from it.
 */
#include "content/ui/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace Qivo::kit {

namespace {

// Reuses a Shadow already on the object, so styling the same object twice changes its shadow
// instead of stacking a second one.
void AddShadow(engine::GameObject& object, glm::vec4 colour, glm::vec2 distance) {
  engine::Shadow* shadow = object.GetComponent<engine::Shadow>();
  if (!shadow) shadow = object.AddComponent<engine::Shadow>();
  shadow->effectColor = colour;
  shadow->effectDistance = distance;
}

}  // namespace

// Takes one byte per channel and scales it to 0..1: 0xFF8000 gives 1.0, about 0.502 and 0.0. Bits
// above the lowest 24 are ignored.
glm::vec4 Rgb(uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
          static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
          1.0f};
}

// Scales the three colour channels and keeps alpha: an amount of 0.35 turns a channel of 0.80 into
// 0.52. Keep amount within 0..1, as a larger one makes channels negative.
glm::vec4 Darker(glm::vec4 colour, float amount) {
  return {colour.x * (1.0f - amount), colour.y * (1.0f - amount), colour.z * (1.0f - amount),
          colour.w};
}

engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  // With both anchors on one point the parent's size adds nothing, so the size delta is the
  // object's real size. StyleButton relies on this.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::RectTransform& Fill(engine::GameObject& object) {
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  rect.StretchToParent();
  return rect;
}

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
  return Place(*engine::GameObject::Create(name, &parent), anchor, position, size);
}

void StyleText(engine::Text& text, int fontSize, glm::vec4 colour, bool shadow) {
  text.SetFontSize(fontSize);
  text.SetBold(true);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  // A caption that grows (a long cheer, a big reward) shrinks to its box instead of spilling.
  text.SetResizeTextForBestFit(true);
  text.resizeTextMaxSize = fontSize;
  // A third of the full size, but at least 10: 54 may shrink to 18, while 24 would give 8 and
  // stops at 10.
  text.resizeTextMinSize = fontSize / 3 > 10 ? fontSize / 3 : 10;
  // The drop grows with the type: size 96 puts the shadow 6.72 units down. Passing false only
  // skips this step; a shadow the object already has stays.
  if (shadow)
    AddShadow(text.gameObject(), {0.08f, 0.02f, 0.18f, 0.45f},
              {0.0f, -0.07f * static_cast<float>(fontSize)});
}

void FitOneLine(engine::Text& text) {
  // Without wrapping, a long text can only fit by shrinking. The size limits are not set here, so
  // they come from an earlier StyleText.
  text.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text.SetResizeTextForBestFit(true);
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, int fontSize, const std::string& text,
                    glm::vec4 colour, bool shadow) {
  auto* label =
      Rect(parent, name, anchor, position, size).gameObject().AddComponent<engine::Text>();
  StyleText(*label, fontSize, colour, shadow);
  label->SetText(text);
  return *label;
}

void StylePanel(engine::Image& image, glm::vec4 colour, float radius, bool lift) {
  image.SetColor(colour);
  image.SetCornerRadius(radius);
  image.SetRaycastTarget(false);
  if (lift) AddShadow(image.gameObject(), {0.05f, 0.0f, 0.15f, 0.28f}, {0.0f, -16.0f});
}

engine::Image& Panel(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, glm::vec4 colour, float radius,
                     bool lift) {
  auto* image =
      Rect(parent, name, anchor, position, size).gameObject().AddComponent<engine::Image>();
  StylePanel(*image, colour, radius, lift);
  return *image;
}

engine::Image& Dim(engine::GameObject& parent, const std::string& name, glm::vec4 colour) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  Fill(*object);
  // Unlike Panel and Icon, the raycast target is not switched off, since the dim has to catch
  // taps.
  auto* image = object->AddComponent<engine::Image>();
  image->SetColor(colour);
  return *image;
}

engine::Text* StyleButton(engine::Button& button, glm::vec4 colour, const std::string& caption,
                          int fontSize) {
  engine::GameObject& object = button.gameObject();
  engine::Image* face = object.GetComponent<engine::Image>();
  if (!face) face = object.AddComponent<engine::Image>();
  // This is the true size only while both anchors coincide, as Place leaves them; on a stretched
  // button it would be just the difference from the parent.
  const glm::vec2 size = engine::RectTransform::Of(object).sizeDelta();
  face->SetColor(colour);
  // Half the shorter side makes the ends full half circles: 680 x 180 gets a radius of 90.
  face->SetCornerRadius(0.5f * (size.x < size.y ? size.x : size.y));
  AddShadow(object, Darker(colour, 0.35f), {0.0f, -12.0f});
  // Callers that go on to use the label must pass a caption, since an empty one returns null. A
  // "Text" child already there is left untouched.
  if (caption.empty()) return nullptr;
  engine::GameObject* labelObject = object.FindChild("Text");
  if (!labelObject) labelObject = engine::GameObject::Create("Text", &object);
  // Insets keep the caption off the rounded ends: a 620 x 170 button leaves it 572 x 154.
  Fill(*labelObject).SetOffsetMin({24.0f, 8.0f});
  engine::RectTransform::Of(*labelObject).SetOffsetMax({-24.0f, -8.0f});
  engine::Text* label = labelObject->GetComponent<engine::Text>();
  if (!label) label = labelObject->AddComponent<engine::Text>();
  StyleText(*label, fontSize, kWhite);
  label->SetText(caption);
  return label;
}

engine::Text* PlaceButton(engine::Button& button, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, glm::vec4 colour, const std::string& caption,
                          int fontSize) {
  // The corner radius comes from the size, so the button is placed first.
  Place(button.gameObject(), anchor, position, size);
  return StyleButton(button, colour, caption, fontSize);
}

engine::Button& PillButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                           const std::string& caption, int fontSize) {
  engine::GameObject& object = Rect(parent, name, anchor, position, size).gameObject();
  // StyleButton finds this image and colours it rather than adding its own.
  object.AddComponent<engine::Image>();
  auto* button = object.AddComponent<engine::Button>();
  StyleButton(*button, colour, caption, fontSize);
  return *button;
}

engine::Image& Icon(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const engine::Sprite& sprite,
                    glm::vec4 tint) {
  auto* image =
      Rect(parent, name, anchor, position, size).gameObject().AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetPreserveAspect(true);
  image->SetColor(tint);
  image->SetRaycastTarget(false);
  return *image;
}

}  // namespace Qivo::kit
