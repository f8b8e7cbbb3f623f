#pragma once
// The engine's log output. Every finished line goes to the sink (standard error unless a test
// or tool replaces it) and, when a trace is open, into the trace as a "log" event.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogSeverity { Info, Warning, Error };

struct LogRecord {
  LogSeverity severity;
  std::string_view tag;
  std::string_view message;
  std::string_view line;  // the full formatted line as written out
};

using LogSink = std::function<void(const LogRecord&)>;

void WriteLog(const LogRecord& record);
// Replaces the sink and returns the previous one; an empty sink restores standard error.
LogSink SetLogSink(LogSink sink);

// The engine's own lines: "<date and time> - engine/<tag>: <message>".
void LogInfo(std::string_view tag, std::string_view message);
void LogWarning(std::string_view tag, std::string_view message);
void LogError(std::string_view tag, std::string_view message);

// Local date and time as "yyyy-MM-dd HH:mm:ss".
std::string LocalDateTimeNow();
const char* SeverityName(LogSeverity severity);

}  // namespace engine
