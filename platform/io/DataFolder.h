#pragma once
// DataFolder: where the game keeps what it writes (the preference database, the promotion video
// cache, the analytics event log, the ads test settings). It follows the XDG base directory rules
// so a desktop player finds it where other games keep theirs; --data-dir overrides it.

#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  // `overrideDir` when not empty, else $XDG_DATA_HOME/<appName>, else
  // $HOME/.local/share/<appName>; the folder is created if missing. Returns an empty path and
  // logs an error when no folder can be made (the caller then keeps its data in memory).
  static std::filesystem::path Resolve(std::string_view appName,
                                       const std::filesystem::path& overrideDir = {});
};

}  // namespace engine
