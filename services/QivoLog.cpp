/*
 * Filters, formats and emits tagged log lines. Log, LogW and LogE differ only in severity and meet
 * in Write, which asks ShouldWrite first and formats the line only if it passes. The level and the
 * test override are process-wide state, read afresh for each line, so a change affects the next
 * message.
 */
#include "services/QivoLog.h"

#include <fmt/format.h>

namespace Qivo {

namespace {
#ifdef QIVO_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

// Empty means no override; a stored false still counts as one and forces non-development
// behaviour.
std::optional<bool>& DevelopmentOverride() {
  static std::optional<bool> value;
  return value;
}
}  // namespace

QivoLogLevel QivoLog::_logLevel = QivoLogLevel::ERROR;

void QivoLog::SetLogLevel(QivoLogLevel level) {
  _logLevel = level;
}

QivoLogLevel QivoLog::LogLevel() {
  return _logLevel;
}

void QivoLog::Log(std::string_view tag, std::string_view message) {
  Write(engine::LogSeverity::Info, tag, message);
}

void QivoLog::LogW(std::string_view tag, std::string_view message) {
  Write(engine::LogSeverity::Warning, tag, message);
}

void QivoLog::LogE(std::string_view tag, std::string_view message) {
  Write(engine::LogSeverity::Error, tag, message);
}

bool QivoLog::ShouldWrite(QivoLogLevel level, engine::LogSeverity severity, bool development) {
  if (!development) return true;
  switch (severity) {
    case engine::LogSeverity::Info:
      return level >= QivoLogLevel::DEBUG;
    case engine::LogSeverity::Warning:
      return level >= QivoLogLevel::WARNING;
    case engine::LogSeverity::Error:
      return true;
  }
  // Reached only by a severity outside the cases above, which is written rather than lost.
  return true;
}

bool QivoLog::IsDevelopmentBuild() {
  return DevelopmentOverride().value_or(kDevelopmentBuild);
}

void QivoLog::SetDevelopmentBuildForTesting(std::optional<bool> development) {
  DevelopmentOverride() = development;
}

std::string QivoLog::Format(std::string_view tag, std::string_view message) {
  // The message is an argument, not part of the format string, so braces in it are printed as they
  // are.
  return fmt::format("{0} - {1}/{2}: {3}", engine::LocalDateTimeNow(), "QivoSauce", tag, message);
}

void QivoLog::Write(engine::LogSeverity severity, std::string_view tag, std::string_view message) {
  if (!ShouldWrite(_logLevel, severity, IsDevelopmentBuild())) return;
  const std::string line = Format(tag, message);
  engine::WriteLog({severity, tag, message, line});
}

}  // namespace Qivo
