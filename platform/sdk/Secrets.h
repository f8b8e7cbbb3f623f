#pragma once
// Secrets: the outside services' keys (the analytics game keys and secret keys, the attribution
// API key). They never ship inside the packaged assets, which anyone who has the game can read;
// they come from the environment or from `secrets.json` in the data folder, which only the
// player's own account can read. A value is never logged or traced: callers say whether a key
// is "set" or "missing", nothing more.
//
// Lookup order for each key: the environment variable (when set and not empty), then the file's
// member of the same name (when a non-empty text). A data folder without the file gets one, mode
// 0600, holding every name with an empty value for the publisher to fill in.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class SecretId {
  GameAnalyticsAndroidKey,
  GameAnalyticsAndroidSecret,
  GameAnalyticsIOSKey,
  GameAnalyticsIOSSecret,
  TenjinApiKey,
};
inline constexpr size_t kSecretCount = 5;

class Secrets {
 public:
  static constexpr const char* kFileName = "secrets.json";

  // Reads `dataFolder`/secrets.json, creating the template when it is absent. A file that others
  // can read is still used, with one warning; a malformed file gives one error line and no values.
  // An empty folder means the environment only.
  static Secrets Load(const std::filesystem::path& dataFolder);
  // The secrets of the current world's data folder; each folder's file is read once per process
  // (the environment is read on every Get).
  static const Secrets& Current();

  // The key's value, or empty when it is missing everywhere.
  std::string Get(SecretId id) const;
  bool Has(SecretId id) const { return !Get(id).empty(); }
  // "set" or "missing", for log lines.
  const char* State(SecretId id) const { return Has(id) ? "set" : "missing"; }

  // The member name in secrets.json, e.g. "TenjinApiKey".
  static const char* Name(SecretId id);
  // The environment variable, e.g. "KNIFE_TENJIN_API_KEY".
  static const char* EnvironmentVariable(SecretId id);

 private:
  std::array<std::string, kSecretCount> fromFile_;
};

}  // namespace engine
