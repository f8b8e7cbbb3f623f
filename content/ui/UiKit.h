#pragma once
// UiKit: the look every screen of the game shares, and the few calls the screen layouts are
// written in. Positions and sizes are in units of the 1080 x 1920 reference canvas; an anchor is
// the point of the parent the position is measured from ({0.5, 1} is the top centre).
//
// The look: bold white type with a soft drop shadow, rounded pill buttons with a darker lip
// under them (the lip is a Shadow, so the pressed shrink and tint of the button take it along),
// rounded cards on a dimmed backdrop, and icons drawn in code.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine

namespace Qivo::kit {

// ---- Palette --------------------------------------------------------------------------------

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.17f, 0.13f, 0.30f, 1.0f};         // text on light cards
inline constexpr glm::vec4 kInkSoft{0.45f, 0.40f, 0.58f, 1.0f};     // captions on light cards
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.20f, 1.0f};         // cheers, rewards
inline constexpr glm::vec4 kCard{1.0f, 0.98f, 0.95f, 1.0f};         // popup cards
inline constexpr glm::vec4 kCardHeader{0.45f, 0.27f, 0.85f, 1.0f};  // the ribbon on a card
inline constexpr glm::vec4 kGreen{0.30f, 0.80f, 0.36f, 1.0f};       // go on
inline constexpr glm::vec4 kOrange{1.0f, 0.56f, 0.16f, 1.0f};       // videos
inline constexpr glm::vec4 kRed{0.96f, 0.33f, 0.36f, 1.0f};         // retry, close
inline constexpr glm::vec4 kBlue{0.22f, 0.60f, 0.98f, 1.0f};        // neutral actions
inline constexpr glm::vec4 kGlass{0.10f, 0.06f, 0.22f, 0.45f};      // pills over the level
inline constexpr glm::vec4 kDim{0.06f, 0.03f, 0.14f, 0.62f};        // behind popups
inline constexpr glm::vec4 kTrack{0.86f, 0.82f, 0.92f, 1.0f};       // empty bars

// An opaque colour from 0xRRGGBB.
glm::vec4 Rgb(uint32_t hex);

// A colour a little darker (the lip under a button, a bar's border).
glm::vec4 Darker(glm::vec4 colour, float amount = 0.28f);

// ---- Building blocks ------------------------------------------------------------------------

// Places an existing UI object: both anchors at `anchor`, centred on `position`, `size` big.
engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size);
// Stretches an existing UI object over its parent.
engine::RectTransform& Fill(engine::GameObject& object);
// A new UI object under `parent`, placed as Place does.
engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);

// Bold centred type that ignores the pointer; `shadow` adds the soft drop shadow (for type over
// the level or a coloured button, not on a light card).
void StyleText(engine::Text& text, int fontSize, glm::vec4 colour, bool shadow = true);
// One line whatever its length: best fit shrinks the text to its box instead of wrapping it
// (for numbers and short captions such as "LEVEL 100000").
void FitOneLine(engine::Text& text);
engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, int fontSize, const std::string& text,
                    glm::vec4 colour = kWhite, bool shadow = true);

// A rounded rectangle (radius in canvas units, capped at half the shorter side) that takes no
// pointer; `lift` draws a soft shadow under it.
engine::Image& Panel(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, glm::vec4 colour, float radius,
                     bool lift = false);
// Gives an existing image the panel look.
void StylePanel(engine::Image& image, glm::vec4 colour, float radius, bool lift = false);
// The whole parent covered in the popup dim; it takes the pointer, so nothing under a popup can
// be pressed through it.
engine::Image& Dim(engine::GameObject& parent, const std::string& name = "dim",
                   glm::vec4 colour = kDim);

// Gives an existing button (with an image on its object) the pill look: its colour, a darker
// lip, and a caption child "Text" (made when missing). An empty caption leaves the label out.
engine::Text* StyleButton(engine::Button& button, glm::vec4 colour, const std::string& caption,
                          int fontSize = 56);
// Places an existing button as Place does, then gives it the pill look (StyleButton).
engine::Text* PlaceButton(engine::Button& button, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, glm::vec4 colour, const std::string& caption,
                          int fontSize = 56);
// A new pill button under `parent`.
engine::Button& PillButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                           const std::string& caption, int fontSize = 56);

// An image of `sprite` that keeps its aspect and takes no pointer.
engine::Image& Icon(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const engine::Sprite& sprite,
                    glm::vec4 tint = kWhite);

}  // namespace Qivo::kit
