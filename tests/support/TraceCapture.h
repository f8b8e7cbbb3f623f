#pragma once
// Records the trace of a test into a temp file; Lines() closes it and reads it back.

#include "support/TempFolder.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class TraceCapture {
 public:
  TraceCapture() { EXPECT_TRUE(engine::trace::Open(path().string())); }
  ~TraceCapture() { engine::trace::Close(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> Lines() const {
    engine::trace::Close();
    return ReadLines(path());
  }
  // The lines whose "ev" is `ev`, with the leading "t" and "f" members cut off, so a test can
  // compare the event's own members: {"ev":"analytics","type":"design","name":"X"}.
  std::vector<std::string> Events(std::string_view ev) const {
    std::vector<std::string> found;
    const std::string marker = "\"ev\":\"" + std::string(ev) + "\"";
    for (const std::string& line : Lines()) {
      const size_t at = line.find(marker);
      if (at != std::string::npos) found.push_back("{" + line.substr(at));
    }
    return found;
  }

 private:
  std::filesystem::path path() const { return folder_ / "trace.jsonl"; }
  TempFolder folder_;
};

}  // namespace test
