#pragma once
// Resources: the game's packaged files (levels, sounds, settings, sprites) under one assets
// folder, reached by name without extension as in "Levels/12" or "QivoSettings". The app sets
// the folder once at start-up (beside the executable, the source tree's assets, or --assets).
// Names may come from data files, so one that could leave the assets folder is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // Extensions tried, in this order, before a file named exactly like the name.
  static constexpr std::string_view kExtensions[] = {".json", ".txt", ".png",
                                                     ".wav",  ".ogg", ".mp4"};

  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file a name maps to, or nullopt when there is none (or the name is refused, logged).
  static std::optional<std::filesystem::path> Path(std::string_view name);
  // The file's bytes, or nullopt with a log line when it is missing or unreadable.
  static std::optional<std::string> Load(std::string_view name);
  static bool Exists(std::string_view name) { return Path(name).has_value(); }

  // The "assets" folder beside the executable (pass its real path, e.g. /proc/self/exe), else
  // `sourceAssetsDir` (the source tree's, for runs from the build folder), else an empty path
  // and a log line.
  static std::filesystem::path FindDefaultRoot(const std::filesystem::path& executablePath,
                                               const std::filesystem::path& sourceAssetsDir);
};

}  // namespace engine
