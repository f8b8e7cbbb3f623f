#pragma once
// Font: a TrueType face at one pixel size (SDL2_ttf), rendering UTF-8 text or single glyphs into
// white RGBA pixels with the coverage in alpha, ready for Texture::Create and a tint colour.
// Used by TextMesh for world signs and open to the UI toolkit for its own text.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Rows top first, width * height * 4 bytes.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct GlyphMetrics {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;  // ink box relative to the pen on the baseline
  int advance = 0;
};

class Font {
 public:
  // Opens `path` at `pixelSize`; null and a log line when that fails.
  static std::shared_ptr<Font> Load(const std::string& path, int pixelSize);
  // The game's face (DejaVu Sans Bold) at `pixelSize`, one shared instance per size; null
  // (logged once) when no font file can be found.
  static std::shared_ptr<Font> Default(int pixelSize);
  // Where the default face lives: fontconfig's match for "DejaVu Sans:bold", else the usual
  // Debian path; empty when neither exists. Looked up once per run.
  static const std::string& DefaultPath();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int pixelSize() const { return pixelSize_; }
  int lineHeight() const;
  int ascent() const;
  int descent() const;  // negative: below the baseline

  // The text with lines broken at '\n'; an empty bitmap for empty text or on failure.
  TextBitmap Render(std::string_view text, TextAlignment alignment = TextAlignment::Left) const;
  // Width of the widest line and height of all lines, in pixels.
  glm::ivec2 Measure(std::string_view text) const;
  // False when the face has no such glyph.
  bool Metrics(char32_t codepoint, GlyphMetrics& out) const;
  TextBitmap RenderGlyph(char32_t codepoint) const;

 private:
  struct State;
  Font(std::unique_ptr<State> state, int pixelSize);
  std::unique_ptr<State> state_;
  int pixelSize_;
};

}  // namespace engine
