/*
 * Holds one process-wide set of options, built with its defaults on first use and replaced whole
 * by the setter.
 */
#include "platform/sdk/SdkOptions.h"

namespace engine {

namespace {
SdkOptions& MutableSdkLaunchOptions() {
  static SdkOptions options;
  return options;
}
}  // namespace

const SdkOptions& SdkLaunchOptions() {
  return MutableSdkLaunchOptions();
}
void SetSdkLaunchOptions(const SdkOptions& options) {
  MutableSdkLaunchOptions() = options;
}

}  // namespace engine
