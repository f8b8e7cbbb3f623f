#pragma once
// TextLayout: the font and line-breaking helpers the UI text elements share. Fonts come from
// the engine's Font (SDL_ttf): DejaVu Sans Bold is the game's face; the regular face is the
// same family's book weight found beside it, or the bold one when there is none. Everything
// here works without a GPU, so headless layout sees the same sizes as a windowed run.

#include "platform/render/Font.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The UI face at `pixelSize` (one shared instance per size and weight); null when no font file
// can be found (logged once by Font).
std::shared_ptr<Font> UiFont(int pixelSize, bool bold);

// `text` with line breaks inserted so no line is wider than `maxWidth` pixels: at spaces where
// possible, inside a word that is longer than a whole line. Existing '\n' breaks stay.
std::string WrapText(const Font& font, std::string_view text, int maxWidth);

// The byte index after the UTF-8 character starting at `index` (text.size() at the end).
size_t NextCharacter(std::string_view text, size_t index);
// The byte index where the UTF-8 character before `index` starts (0 at the start).
size_t PreviousCharacter(std::string_view text, size_t index);
// Characters (code points) in UTF-8 text.
size_t CharacterCount(std::string_view text);

}  // namespace engine
