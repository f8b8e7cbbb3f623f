/*
 * Maps resource names to files under one assets folder and reads them. Path and Load both check
 * the name with Accepted before Find joins it to the root and probes the disk, afresh on each
 * call. The root is shared static state, empty until SetRoot is called, and until then no name
 * resolves. FindDefaultRoot only picks a folder; the caller still has to pass it to SetRoot.
 */
#include "platform/io/Resources.h"

#include "platform/core/Log.h"
#include "platform/io/Files.h"

#include <system_error>

namespace engine {

namespace {

std::filesystem::path& RootPath() {
  // Built on first use, so it is ready even for calls made during static initialization. Access
  // takes no lock, so the root must be set before other threads look names up.
  static std::filesystem::path root;
  return root;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// Why a name may not be used, or nullptr when it is fine. ".." anywhere is refused outright
// rather than parsed, so no spelling of a parent step can slip through.
const char* RefusalOf(std::string_view name) {
  if (name.empty()) return "it is empty";
  // Joining an absolute path with operator/ discards the left side, so the root would drop out.
  if (name.front() == '/') return "it is an absolute path";
  // This also refuses harmless names such as "a..b".
  if (name.find("..") != std::string_view::npos) return "it contains \"..\"";
  // System calls end a path at the first NUL, so the file opened would not be the one named.
  if (name.find('\0') != std::string_view::npos) return "it contains a NUL character";
  return nullptr;
}

// Logs the refusal, if any, so every entry point reports a bad name the same way.
bool Accepted(std::string_view name) {
  if (const char* refusal = RefusalOf(name)) {
    LogWarning("Resources", "refused the resource name \"" + std::string(name) + "\": " + refusal);
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> Find(std::string_view name) {
  if (RootPath().empty()) return std::nullopt;
  const std::filesystem::path base = RootPath() / name;
  for (std::string_view extension : Resources::kExtensions) {
    std::filesystem::path candidate = base;
    // Appends rather than replaces: "Levels/1.5" becomes "Levels/1.5.json", where
    // replace_extension would give "Levels/1.json".
    candidate += extension;
    if (IsRegularFile(candidate)) return candidate;
  }
  // Reached by names that already carry their extension: "icon.png" gets here once "icon.png.json"
  // and the others are not found.
  if (IsRegularFile(base)) return base;
  return std::nullopt;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
  return RootPath();
}

std::optional<std::filesystem::path> Resources::Path(std::string_view name) {
  if (!Accepted(name)) return std::nullopt;
  return Find(name);
}

std::optional<std::string> Resources::Load(std::string_view name) {
  if (!Accepted(name)) return std::nullopt;
  // Find would return nullopt here too; testing first reports the missing setup as an error
  // instead of blaming the name.
  if (RootPath().empty()) {
    LogError("Resources", "cannot load \"" + std::string(name) + "\": no assets folder is set");
    return std::nullopt;
  }
  const auto path = Find(name);
  if (!path) {
    LogWarning("Resources",
               "no resource \"" + std::string(name) + "\" under " + RootPath().string());
    return std::nullopt;
  }
  return ReadWholeFile(*path);
}

std::filesystem::path Resources::FindDefaultRoot(const std::filesystem::path& executablePath,
                                                 const std::filesystem::path& sourceAssetsDir) {
  if (!executablePath.empty()) {
    // A bare executable name has an empty parent path, which makes this "assets" in the working
    // directory.
    const std::filesystem::path beside = executablePath.parent_path() / "assets";
    if (IsFolder(beside)) return beside;
  }
  if (IsFolder(sourceAssetsDir)) return sourceAssetsDir;
  LogError("Resources", "no assets folder beside " + executablePath.string() + " nor at " +
                            sourceAssetsDir.string());
  return {};
}

}  // namespace engine
