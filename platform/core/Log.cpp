/*
 * Formats the engine's log lines and passes each record to one process-wide sink, or to standard
 * error when none is set. An open trace also receives the record, whichever output was used.
 */
#include "platform/core/Log.h"

#include "platform/core/Trace.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
LogSink& Sink() {
  // Built on first use, so logging from another file's static initialiser finds a constructed
  // sink.
  static LogSink sink;
  return sink;
}

void EngineLine(LogSeverity severity, std::string_view tag, std::string_view message) {
  const std::string line = fmt::format("{} - engine/{}: {}", LocalDateTimeNow(), tag, message);
  // The record only holds views, and `line` dies on return, so a sink that keeps text must copy
  // it.
  WriteLog({severity, tag, message, line});
}
}  // namespace

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Error:
      return "error";
  }
  return "info";
}

void WriteLog(const LogRecord& record) {
  if (Sink()) {
    Sink()(record);
  } else {
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(record.line.size()), record.line.data());
  }
  if (trace::IsOpen()) {
    trace::Emit("log", {{"level", SeverityName(record.severity)},
                        {"tag", std::string(record.tag)},
                        {"msg", std::string(record.message)}});
  }
}

LogSink SetLogSink(LogSink sink) {
  // The moved-from sink has an unspecified state until the next line assigns it.
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void LogInfo(std::string_view tag, std::string_view message) {
  EngineLine(LogSeverity::Info, tag, message);
}
void LogWarning(std::string_view tag, std::string_view message) {
  EngineLine(LogSeverity::Warning, tag, message);
}
void LogError(std::string_view tag, std::string_view message) {
  EngineLine(LogSeverity::Error, tag, message);
}

std::string LocalDateTimeNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The text takes 19 characters plus the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace engine
