/*
 * Forwards each call to the ApplicationInfo of the current world and keeps no state of its own, so
 * the answers change with the current world, and the returned string references point into that
 * world's data.
 */
#include "platform/core/Application.h"

#include "platform/core/World.h"

namespace engine {

const std::string& Application::identifier() {
  return World::Current().app().identifier;
}
const std::string& Application::version() {
  return World::Current().app().version;
}
RuntimePlatform Application::platform() {
  return World::Current().app().platform;
}
const std::string& Application::persistentDataPath() {
  return World::Current().app().dataPath;
}
int Application::targetFrameRate() {
  return World::Current().app().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  World::Current().app().targetFrameRate = fps;
}

// Only records the request and returns, so the caller's code runs on. After several calls the last
// exit code stands.
void Application::Quit(int exitCode) {
  World::Current().app().quitRequested = true;
  World::Current().app().exitCode = exitCode;
}

const char* Application::PlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

}  // namespace engine
