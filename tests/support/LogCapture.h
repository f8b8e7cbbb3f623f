/*
 * Swaps the engine's log sink for one that stores each record, and puts the earlier sink back on
 * destruction. Tests then search the stored lines by fragment, or by tag and message.
 */
#pragma once
// Captures (and silences) log lines for the lifetime of the object.

#include "platform/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

struct CapturedLine {
  engine::LogSeverity severity;
  std::string tag;
  std::string message;
  std::string line;
};

class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, hence no copying. Captures may nest but must end in
    // reverse order, or a sink pointing to a destroyed capture would be reinstated.
    previous_ = engine::SetLogSink([this](const engine::LogRecord& r) {
      lines.push_back(
          {r.severity, std::string(r.tag), std::string(r.message), std::string(r.line)});
    });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Searches the whole formatted line, whereas Logged needs the exact tag and message.
  bool Contains(std::string_view fragment) const {
    for (const auto& l : lines)
      if (l.line.find(fragment) != std::string::npos) return true;
    return false;
  }
  // The messages logged under `tag`, in order.
  std::vector<std::string> Messages(std::string_view tag) const {
    std::vector<std::string> found;
    for (const auto& l : lines)
      if (l.tag == tag) found.push_back(l.message);
    return found;
  }
  bool Logged(std::string_view tag, std::string_view message) const {
    for (const auto& l : lines)
      if (l.tag == tag && l.message == message) return true;
    return false;
  }

  std::vector<CapturedLine> lines;

 private:
  engine::LogSink previous_;
};

}  // namespace test
