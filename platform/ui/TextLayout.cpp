/*
 * Finds the UI fonts, steps through UTF-8 text by character and breaks text into lines by measured
 * width. The bold face comes straight from Font::Default, while the regular one is looked for once
 * on disk and cached here per pixel size. WrapText uses the character helpers so that a long word
 * is cut between characters and not inside one.
 */
#include "platform/ui/TextLayout.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <map>
#include <utility>

namespace engine {

namespace {

// DejaVu ships its weights side by side: DejaVuSans-Bold.ttf next to DejaVuSans.ttf.
const std::string& RegularPath() {
  // The lookup runs once, on the first call, and the result is kept. An empty result makes UiFont
  // use the default face.
  static const std::string path = [] {
    const std::filesystem::path bold(Font::DefaultPath());
    std::string name = bold.filename().string();
    const size_t at = name.find("-Bold");
    if (at != std::string::npos) {
      name.erase(at, 5);
      const std::filesystem::path regular = bold.parent_path() / name;
      // The error_code overload reports a failed file query as false instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(regular, ec)) return regular.string();
    }
    if (!bold.empty())
      LogInfo("UI", "no regular face beside " + bold.string() + ": texts stay bold");
    return std::string();
  }();
  return path;
}

bool IsContinuation(char c) {
  // UTF-8 continuation bytes have the top bits 10. In the two bytes C3 A9, A9 & C0 is 80, so the
  // second belongs to the character begun by C3.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int Width(const Font& font, std::string_view text) {
  return font.Measure(text).x;
}

}  // namespace

std::shared_ptr<Font> UiFont(int pixelSize, bool bold) {
  if (pixelSize < 1) pixelSize = 1;
  if (bold || RegularPath().empty()) return Font::Default(pixelSize);
  static std::map<int, std::shared_ptr<Font>> cache;
  auto it = cache.find(pixelSize);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font = Font::Load(RegularPath(), pixelSize);
  if (!font) font = Font::Default(pixelSize);
  // The fallback is stored under this size as well, so a failed load is not repeated for it.
  cache.emplace(pixelSize, font);
  return font;
}

size_t NextCharacter(std::string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  ++index;
  while (index < text.size() && IsContinuation(text[index])) ++index;
  return index;
}

size_t PreviousCharacter(std::string_view text, size_t index) {
  if (index == 0) return 0;
  // An index past the end counts as the end, so the result is the start of the last character.
  if (index > text.size()) index = text.size();
  --index;
  while (index > 0 && IsContinuation(text[index])) --index;
  return index;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++count;
  return count;
}

std::string WrapText(const Font& font, std::string_view text, int maxWidth) {
  std::string out;
  out.reserve(text.size() + 8);
  size_t start = 0;
  // The <= lets empty text, or the empty paragraph after a final newline, pass through once, so a
  // trailing newline is kept.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    while (at <= paragraph.size()) {
      const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
      std::string word(paragraph.substr(at, space - at));
      // The whole candidate line is measured, space included, not the sum of its words.
      std::string candidate = line.empty() ? word : line + " " + word;
      if (Width(font, candidate) <= maxWidth) {
        line = std::move(candidate);
      } else {
        if (!line.empty()) {
          out += line;
          out += '\n';
          line.clear();
        }
        // A word wider than a whole line is cut where it stops fitting (at least one
        // character per line, so this always ends).
        while (Width(font, word) > maxWidth && NextCharacter(word, 0) < word.size()) {
          // The first character is taken whether it fits or not; the loop then extends the cut
          // while the prefix fits. With 10 pixel characters and a limit of 35, abcdefgh gives abc,
          // def and a remaining gh.
          size_t cut = NextCharacter(word, 0);
          for (size_t next = NextCharacter(word, cut); next <= word.size();
               next = NextCharacter(word, next)) {
            if (Width(font, std::string_view(word).substr(0, next)) > maxWidth) break;
            cut = next;
            // NextCharacter stays at the size once it reaches the end, so the loop condition alone
            // would not stop here.
            if (next == word.size()) break;
          }
          out.append(word, 0, cut);
          out += '\n';
          word.erase(0, cut);
        }
        // The word, or what is left of it after cutting, opens the new line, and following words
        // may still join it.
        line = std::move(word);
      }
      at = space + 1;
    }
    out += line;
    // Leaving before the newline is added keeps the last line from gaining a break the text did
    // not have.
    if (end >= text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace engine
