#pragma once
// The include check: reads every `#include` of the game's source tree and reports each one that
// points the wrong way through the layers.
//   - game code (game/ ui/ meta/ services/) and content/ never include a third-party backend
//     header (SDL, GL or epoxy, Bullet, curl, SQLite, FFmpeg, stb), neither directly nor through
//     an engine header, so nothing outside platform/ stops a port to another platform;
//   - platform/ never includes game code or content/;
//   - inside platform/ a module includes only the modules below it (the order is in
//     IncludeLayers.cpp, kModuleOrder), and a folder missing from that order is reported.
// content/ and main.cpp sit above both and may include either.

#include <filesystem>
#include <string>
#include <vector>

namespace test::layers {

struct Violation {
  std::string file;  // relative to the tree's root, "platform/render/Window.h"
  int line = 0;      // 1-based; 0 when the finding is about the file as a whole
  std::string included;
  std::string why;

  // "platform/render/Window.h:9: platform/ui/TextEditKey.h: <why>"
  std::string ToText() const;
};

// Every wrong-way include under `root` (the repository's top folder), in path and line order.
std::vector<Violation> CheckIncludeLayers(const std::filesystem::path& root);

// The engine's modules from the bottom up, as "core < routine, tween < ...", for messages.
std::string ModuleOrderText();

}  // namespace test::layers
