#pragma once
// EventLog: the desktop stand-ins' record of what the game told its outside services
// (analytics, attribution, social). Each event is written twice: as a trace event (so headless
// runs and tests see it in order with everything else) and as one JSON line appended to
// `analytics.jsonl` in the data folder, which a developer can read after a windowed session:
//   {"time":"2024-05-01 10:30:00","ev":"analytics","type":"design","name":"MiniGame_Show"}
// The wall time is only in the file, never in the trace, so traces stay deterministic. With no
// data folder the event is only traced. The file is kept to a size: a line that would take it
// past kRotateBytes first moves it to `analytics.jsonl.1` (replacing the one there), so at most
// two files' worth is ever kept. Main thread only.

#include "platform/core/Trace.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace engine {

class EventLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOldFileName = "analytics.jsonl.1";
  static constexpr std::uintmax_t kRotateBytes = 8u << 20;  // 8 MiB

  // Traces the event and appends it to the current data folder's log. A log that cannot be
  // written costs one error line (once per file), never the event's trace.
  static void Record(std::string_view ev, std::initializer_list<trace::Field> fields);

  // The log file in `dataFolder` (empty when the folder is empty).
  static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);
};

}  // namespace engine
