#include "platform/sdk/Secrets.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/io/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kTag = "Secrets";

struct SecretNames {
  const char* member;
  const char* environment;
};
constexpr std::array<SecretNames, kSecretCount> kNames{{
    {"GameAnalyticsAndroidKey", "KNIFE_GAMEANALYTICS_ANDROID_KEY"},
    {"GameAnalyticsAndroidSecret", "KNIFE_GAMEANALYTICS_ANDROID_SECRET"},
    {"GameAnalyticsIOSKey", "KNIFE_GAMEANALYTICS_IOS_KEY"},
    {"GameAnalyticsIOSSecret", "KNIFE_GAMEANALYTICS_IOS_SECRET"},
    {"TenjinApiKey", "KNIFE_TENJIN_API_KEY"},
}};

std::string Template() {
  nlohmann::ordered_json empty = nlohmann::ordered_json::object();
  for (const SecretNames& names : kNames) empty[names.member] = "";
  return empty.dump(2) + "\n";
}

// Creates the file only if it does not exist yet, never replacing one a publisher filled in
// between our check and the write. Mode 0600 from the start, so it is never readable by others.
void CreateTemplate(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogWarning(kTag, "cannot create " + path.string() + ": " +
                         std::generic_category().message(errno) +
                         " (the service keys come from the environment only)");
    return;
  }
  const std::string text = Template();
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) {
    LogWarning(kTag, "cannot write the template " + path.string());
    return;
  }
  LogInfo(kTag, "created " + path.string() +
                    ": fill in the service keys there or set the KNIFE_* environment variables");
}

void WarnIfOthersCanRead(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  if ((info.st_mode & (S_IRGRP | S_IROTH)) != 0)
    LogWarning(kTag, path.string() +
                         " can be read by other users of this machine; it is used, but restrict "
                         "it with chmod 600");
}

}  // namespace

const char* Secrets::Name(SecretId id) {
  return kNames[static_cast<size_t>(id)].member;
}

const char* Secrets::EnvironmentVariable(SecretId id) {
  return kNames[static_cast<size_t>(id)].environment;
}

Secrets Secrets::Load(const std::filesystem::path& dataFolder) {
  Secrets secrets;
  if (dataFolder.empty()) return secrets;
  const std::filesystem::path path = dataFolder / kFileName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    CreateTemplate(path);
    return secrets;
  }
  WarnIfOthersCanRead(path);
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return secrets;
  // No parser message in the log line: it quotes the text around the fault, which may be a key.
  // A file nested deeper than any keys file reads as not an object: nothing walks it.
  const nlohmann::json parsed =
      FindJsonNestingProblem(*bytes, kRemoteConfigJsonDepth)
          ? nlohmann::json()
          : nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    LogError(kTag,
             path.string() + " is not a JSON object of names to texts; no keys are read from it");
    return secrets;
  }
  bool unknown = false;
  for (const auto& [member, value] : parsed.items()) {
    size_t index = kSecretCount;
    for (size_t i = 0; i < kSecretCount; ++i)
      if (member == kNames[i].member) index = i;
    if (index == kSecretCount) {
      unknown = true;
      continue;
    }
    if (!value.is_string()) {
      LogWarning(kTag, std::string(kNames[index].member) + " in " + path.string() +
                           " is not a text; it is ignored");
      continue;
    }
    secrets.fromFile_[index] = value.get<std::string>();
  }
  // The odd member is not named: a key pasted in the wrong place would end up in the log.
  if (unknown)
    LogWarning(kTag, path.string() + " has members that are not key names; they are ignored");
  return secrets;
}

const Secrets& Secrets::Current() {
  static std::map<std::string, Secrets, std::less<>> loaded;
  const std::string folder = World::HasCurrent() ? Application::persistentDataPath() : "";
  auto it = loaded.find(folder);
  if (it == loaded.end()) it = loaded.emplace(folder, Load(folder)).first;
  return it->second;
}

std::string Secrets::Get(SecretId id) const {
  const char* fromEnvironment = std::getenv(EnvironmentVariable(id));
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  return fromFile_[static_cast<size_t>(id)];
}

}  // namespace engine
