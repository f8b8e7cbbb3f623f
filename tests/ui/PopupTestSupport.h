#pragma once
// Shared set-up for the popup tests: the UI test world with one overlay canvas named "Canvas",
// and a trace recorder that reads back the popup events a test caused.

#include "support/TraceCapture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
  std::vector<std::string> CloseAndRead() const {
    std::vector<std::string> found;
    for (const std::string& line : trace_.Lines()) {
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
  TraceCapture trace_;
};

class PopupTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::GameObject& root() { return canvas.gameObject(); }
};

}  // namespace test
