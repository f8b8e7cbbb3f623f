#pragma once
// RemoteConfig: the values of the desktop analytics stand-in's remote configuration, read from a
// JSON file of key to text (`--remote-config FILE`), e.g. {"lvp_s_offer":"7","fs_conds":"20;40;2"}.
// A number is taken as its JSON text ("delay_next": 1.5 reads as "1.5"), since that is what a
// developer typing the file means. When the values become ready is the analytics service's rule
// (see DesktopAnalyticsService).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfig {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  RemoteConfig() = default;
  explicit RemoteConfig(Values values) : values_(std::move(values)) {}

  // The file's values. A missing file, or one that is not an object of texts and numbers, gives
  // one error line and no values.
  static RemoteConfig FromFile(const std::filesystem::path& path);
  // The values of JSON `text`; false when it is malformed or nested deeper than
  // kRemoteConfigJsonDepth, with the reason in `why` (`out` is then left empty).
  static bool Parse(std::string_view text, Values& out, std::string& why);

  // The value for `key`, or `defaultValue` when there is none. Readiness is the caller's.
  std::string Get(std::string_view key, std::string_view defaultValue) const;
  size_t size() const { return values_.size(); }

 private:
  Values values_;
};

}  // namespace engine
