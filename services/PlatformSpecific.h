#pragma once
// PlatformSpecific: a configuration value that differs between the two phone platforms (an ad
// network key, say). `value()` picks the Android one on Android and the iOS one everywhere else,
// desktop included.
//
// The JSON readers below are templates over the JSON type, so this header does not pull in the
// JSON library: {"android": ..., "ios": ...}, a missing or null member keeps its default.

#include "platform/core/Application.h"

#include <any>
#include <string>
#include <vector>

namespace Qivo {

class Wrapper {
 public:
  virtual ~Wrapper() = default;
  // The held value for this platform, type-erased for code that handles any PlatformSpecificT.
  virtual std::any value() const = 0;
};

class PlatformSpecific : public Wrapper {};

template <class T>
class PlatformSpecificT : public PlatformSpecific {
 public:
  T android{};
  T ios{};

  std::any value() const override { return Get(); }
  // The typed form of value().
  const T& Get() const {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? android : ios;
  }
};

using PlatformSpecificString = PlatformSpecificT<std::string>;
using PlatformSpecificStrings = PlatformSpecificT<std::vector<std::string>>;

template <class BasicJsonType, class T>
void to_json(BasicJsonType& j, const PlatformSpecificT<T>& platformValue) {
  j["android"] = platformValue.android;
  j["ios"] = platformValue.ios;
}

template <class BasicJsonType, class T>
void from_json(const BasicJsonType& j, PlatformSpecificT<T>& platformValue) {
  if (j.contains("android") && !j.at("android").is_null())
    j.at("android").get_to(platformValue.android);
  if (j.contains("ios") && !j.at("ios").is_null()) j.at("ios").get_to(platformValue.ios);
}

}  // namespace Qivo
