// Fuzzes the input script parser (`--script FILE`): any bytes as a script.

#include "platform/app/InputScript.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// libFuzzer's one-time set-up: the readers' log lines would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogSink([](const engine::LogRecord&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::InputScript script = engine::ParseInputScript(text, "fuzz.txt");
  // A good script is in time order, as the player relies on.
  for (size_t i = 1; script.ok() && i < script.commands.size(); ++i)
    if (script.commands[i].time < script.commands[i - 1].time) std::abort();
  return 0;
}
