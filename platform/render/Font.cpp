/*
 * Opens fonts with SDL_ttf and turns text or single glyphs into RGBA bitmaps that are white with
 * the shape in alpha. Load starts the library when needed and opens a file; Default puts a cache
 * by pixel size on top of it, using a path that is looked up once per run. Render and RenderGlyph
 * both finish in FromSurface, which copies the pixels and frees the SDL surface. Measure works out
 * the size of a text without drawing it.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it hands the child our environment.
extern char** environ;

namespace engine {

namespace {

constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool EnsureTtf() {
  // TTF_Init counts its calls, so it is called only while that count is zero. A failed start is
  // tried again on the next call.
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    LogError("Render", std::string("the font library did not start: ") + TTF_GetError());
    return false;
  }
  return true;
}

// Runs fc-match with an argument vector (no shell) and returns what it printed.
std::string AskFontconfig(const char* pattern) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  // argv needs writable char pointers, so the arguments live in named strings that outlast the
  // spawn.
  std::string format = "%{file}", query = pattern, program = "fc-match", flag = "-f";
  char* argv[] = {program.data(), flag.data(), format.data(), query.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end must be closed before reading. While it is open, read never reports
  // end of file and the loop below would hang.
  close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<size_t>(n));
    int status = 0;
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
    // exit. It also reaps the child.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  close(pipeFds[0]);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Takes ownership of the surface and frees it on every path. Null, or a failed conversion, gives
// an empty bitmap.
TextBitmap FromSurface(SDL_Surface* surface) {
  TextBitmap bitmap;
  if (!surface) return bitmap;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  bitmap.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  // Copied row by row because SDL may pad its rows: a width of 3 needs 12 bytes, while the pitch
  // can be larger. The bitmap itself is tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(bitmap.rgba.data() + y * row, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // Blended text carries its coverage in alpha; keep the colour white so a tint shows true.
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4)
    bitmap.rgba[i] = bitmap.rgba[i + 1] = bitmap.rgba[i + 2] = 255;
  return bitmap;
}

}  // namespace

struct Font::State {
  TTF_Font* font = nullptr;
};

Font::Font(std::unique_ptr<State> state, int pixelSize)
    : state_(std::move(state)), pixelSize_(pixelSize) {}

Font::~Font() {
  // Fonts in the static cache of Default live until the program exits, which can be after the
  // library has shut down; closing one then would be invalid.
  if (state_ && state_->font && TTF_WasInit() > 0) TTF_CloseFont(state_->font);
}

// A size below 1, a library that does not start or a file that does not open gives null.
std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
  if (pixelSize < 1 || !EnsureTtf()) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    LogError("Render", "cannot open the font " + path + ": " + TTF_GetError());
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->font = font;
  return std::shared_ptr<Font>(new Font(std::move(state), pixelSize));
}

const std::string& Font::DefaultPath() {
  // The lambda runs on the first call only, and even an empty result is kept for the rest of the
  // run. The path from fc-match is used only if it names a real file; otherwise the fixed path is
  // tried. The error_code overloads keep a bad path from throwing.
  static const std::string path = [] {
    std::error_code ec;
    std::string found = AskFontconfig("DejaVu Sans:bold");
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    if (std::filesystem::is_regular_file(kFallbackPath, ec)) return std::string(kFallbackPath);
    LogError("Render", "no font found: install DejaVu Sans Bold (fonts-dejavu-core)");
    return std::string();
  }();
  return path;
}

std::shared_ptr<Font> Font::Default(int pixelSize) {
  static std::map<int, std::shared_ptr<Font>> cache;
  auto it = cache.find(pixelSize);
  if (it != cache.end()) return it->second;
  const std::string& path = DefaultPath();
  std::shared_ptr<Font> font = path.empty() ? nullptr : Load(path, pixelSize);
  cache[pixelSize] = font;  // a failure is remembered too, so it is logged once
  return font;
}

int Font::lineHeight() const {
  return TTF_FontLineSkip(state_->font);
}
int Font::ascent() const {
  return TTF_FontAscent(state_->font);
}
int Font::descent() const {
  return TTF_FontDescent(state_->font);
}

TextBitmap Font::Render(std::string_view text, TextAlignment alignment) const {
  if (text.empty()) return {};
  // A string_view need not end in a null character, which the C call below relies on.
  const std::string owned(text);
  const int align = alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                    : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT;
  // The alignment is stored in the font, which several callers may share, so it is set again
  // before each render.
  TTF_SetFontWrappedAlign(state_->font, align);
  // A wrap length of 0 breaks lines only at '\n'.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(state_->font, owned.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) LogWarning("Render", std::string("text not rendered: ") + TTF_GetError());
  return FromSurface(surface);
}

// Splits at '\n' and takes the widest line and the line count times lineHeight. A trailing newline
// counts as one more line: "a\n" is two lines high.
glm::ivec2 Font::Measure(std::string_view text) const {
  glm::ivec2 size(0, 0);
  size_t start = 0;
  int lines = 0;
  while (start <= text.size()) {
    // Without another newline, find gives npos, which min turns into the end of the text; start
    // then passes the size and the loop ends.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    // An empty line adds height but no width.
    if (!line.empty() && TTF_SizeUTF8(state_->font, line.c_str(), &w, &h) == 0)
      size.x = std::max(size.x, w);
    ++lines;
    start = end + 1;
  }
  size.y = text.empty() ? 0 : lines * lineHeight();
  return size;
}

bool Font::Metrics(char32_t codepoint, GlyphMetrics& out) const {
  // When the font lacks the codepoint, `out` is left untouched.
  if (!TTF_GlyphIsProvided32(state_->font, codepoint)) return false;
  return TTF_GlyphMetrics32(state_->font, codepoint, &out.minX, &out.maxX, &out.minY, &out.maxY,
                            &out.advance) == 0;
}

TextBitmap Font::RenderGlyph(char32_t codepoint) const {
  // A failed render gives an empty bitmap without a log line, unlike Render.
  return FromSurface(
      TTF_RenderGlyph32_Blended(state_->font, codepoint, SDL_Color{255, 255, 255, 255}));
}

}  // namespace engine
