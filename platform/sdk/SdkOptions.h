#pragma once
// The flags of the running program that the outside-service stand-ins read when they are made on
// first use. The app hands them down when it has parsed its command line; the stand-ins sit below
// the app and never read the command line themselves.

#include <string>

namespace engine {

struct SdkOptions {
  bool headless = false;            // nobody sees the test ads, so they close by themselves
  std::string adNetwork;            // the test ad network's SPEC (checked where it is used)
  std::string remoteConfigPath;     // empty: no remote configuration values
  double remoteReadySeconds = 0.5;  // negative: the remote configuration never becomes ready

  bool operator==(const SdkOptions&) const = default;
};

// The options handed down (the defaults above until the app sets them).
const SdkOptions& SdkLaunchOptions();
void SetSdkLaunchOptions(const SdkOptions& options);

}  // namespace engine
