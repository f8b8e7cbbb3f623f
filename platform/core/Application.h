#pragma once
// What the running program is: its package identifier, version and platform, as the publisher's
// services and the rating prompt read them.

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

struct ApplicationInfo {
  std::string identifier = "com.qivo.knifeflip";
  std::string version = "0.1.0";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string dataPath;  // the data folder; set by the app once it is known
  int targetFrameRate = 60;
  // Set by Application::Quit: the app ends after the current frame, with this exit code.
  bool quitRequested = false;
  int exitCode = 0;
};

// Static read-out of the current world's application info.
struct Application {
  static const std::string& identifier();
  static const std::string& version();
  static RuntimePlatform platform();
  static const char* PlatformName(RuntimePlatform platform);
  static const std::string& persistentDataPath();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Ends the program after the current frame, as closing the window does; a non-zero exitCode
  // tells the caller that what the run was for failed (an autoplay that lost a level).
  static void Quit(int exitCode = 0);
};

}  // namespace engine
