#pragma once
// Shared set-up for the popup tests: the UI test world with one overlay canvas named "Canvas",
// and a trace recorder that reads back the popup events a test caused.

#include "tests/platform/io/TempFolder.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace test {

// The timings the popups promise, in frames of 1/60 s, written out rather than read from the
// components' constants so a changed constant shows up here.
inline constexpr int kFrames0_3s = 18;  // container fades and dialog scaling
inline constexpr int kFrames0_2s = 12;  // the dialog mask's fade

// Opens a trace for its lifetime; CloseAndRead ends it and gives the popup events it holds,
// each as "PATH show" or "PATH hide".
class PopupTraceRecorder {
 public:
  PopupTraceRecorder() { EXPECT_TRUE(engine::trace::Open(file_.string())); }
  ~PopupTraceRecorder() { engine::trace::Close(); }
  PopupTraceRecorder(const PopupTraceRecorder&) = delete;
  PopupTraceRecorder& operator=(const PopupTraceRecorder&) = delete;

  std::vector<std::string> CloseAndRead() const {
    engine::trace::Close();
    std::vector<std::string> found;
    std::istringstream lines(ReadBytes(file_));
    for (std::string line; std::getline(lines, line);) {
      const auto event = nlohmann::json::parse(line);
      if (event["ev"] != "popup") continue;
      // Exactly these members, in this order, after "t", "f" and "ev".
      EXPECT_EQ(line.substr(line.find("\"ev\"")),
                "\"ev\":\"popup\",\"path\":" + event["path"].dump() +
                    ",\"action\":" + event["action"].dump() + "}");
      found.push_back(event["path"].get<std::string>() + " " + event["action"].get<std::string>());
    }
    return found;
  }

 private:
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "trace.jsonl";
};

class PopupTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::GameObject& root() { return canvas.gameObject(); }
};

}  // namespace test
