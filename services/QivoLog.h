#pragma once
// QivoLog: the tagged log of the game and its service layer. Every line reads
// "<yyyy-MM-dd HH:mm:ss> - QivoSauce/<tag>: <message>" and goes to the engine's log output
// (standard error and the trace).
//
// The level only filters in development builds (QIVO_DEVELOPMENT_BUILD, set by the CMake option
// KNIFE_DEVELOPMENT): there it keeps the console readable while working on the game. Shipped
// builds write every line whatever the level, so a player's log always tells the whole story.

#include "platform/core/Log.h"

#include <optional>
#include <string>
#include <string_view>

namespace Qivo {

enum class QivoLogLevel : int {
  ERROR = 0,
  WARNING = 1,
  DEBUG = 2,
};

class QivoLog {
 public:
  QivoLog() = delete;

  static void SetLogLevel(QivoLogLevel level);
  static QivoLogLevel LogLevel();

  // Information, warning and error lines; an empty tag or message is written as empty text.
  static void Log(std::string_view tag, std::string_view message);
  static void LogW(std::string_view tag, std::string_view message);
  static void LogE(std::string_view tag, std::string_view message);

  // Whether a line of `severity` is written at `level`: always outside development builds;
  // in them, information needs DEBUG, warnings need WARNING or DEBUG, errors always pass.
  static bool ShouldWrite(QivoLogLevel level, engine::LogSeverity severity, bool development);

  // True in development builds, unless a test has overridden it.
  static bool IsDevelopmentBuild();
  // Test hook: pretend to be (or not be) a development build; nullopt restores the build's own
  // setting.
  static void SetDevelopmentBuildForTesting(std::optional<bool> development);

 private:
  static std::string Format(std::string_view tag, std::string_view message);
  static void Write(engine::LogSeverity severity, std::string_view tag, std::string_view message);

  // ERROR until the service facade raises it at start-up.
  static QivoLogLevel _logLevel;
};

}  // namespace Qivo
