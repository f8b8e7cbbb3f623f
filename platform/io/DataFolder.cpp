/*
 * Picks the data folder from three sources in order: the caller's override, XDG_DATA_HOME, then
 * HOME. The environment helper gives an empty path for an unusable variable, which lets Resolve
 * move on to the next source. The chosen folder is then created and checked.
 */
#include "platform/io/DataFolder.h"

#include "platform/core/Log.h"

#include <cassert>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// An unset, empty or relative variable counts as absent: the XDG rules say a relative
// path there is invalid and must be ignored.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::string_view appName,
                                          const std::filesystem::path& overrideDir) {
  assert(!appName.empty() && "the data folder needs the application's name");
  // The override is taken as it stands: the application's name is not appended to it.
  std::filesystem::path folder = overrideDir;
  if (folder.empty()) {
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) {
      folder = xdg / appName;
    } else if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) {
      folder = home / ".local" / "share" / appName;
    } else {
      LogError("DataFolder", "neither XDG_DATA_HOME nor HOME is set; nothing will be saved");
      return {};
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories reports no error for a folder that already exists, so is_directory has the
  // last word.
  if (error || !std::filesystem::is_directory(folder, error)) {
    LogError("DataFolder", "cannot create the data folder " + folder.string() + ": " +
                               (error ? error.message() : "a file of that name is in the way"));
    return {};
  }
  return folder;
}

}  // namespace engine
