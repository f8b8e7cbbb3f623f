// Fuzzes the remote configuration: any bytes as the configuration file, then every value read
// the way the remotely tuned values read theirs (whole numbers, floats, the pacing text).

#include "platform/core/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "services/QivoABTest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// libFuzzer's one-time set-up: the readers' log lines would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogSink([](const engine::LogRecord&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::RemoteConfig::Values values;
  std::string why;
  if (!engine::RemoteConfig::Parse(text, values, why)) {
    // Unparsable files still have their bytes read as one value, as a server's text could be.
    values.emplace("raw", std::string(text));
  }
  for (const auto& [key, value] : values) {
    int whole = 0;
    float number = 0.0f;
    Qivo::QivoABTest::TryParseInt(value, whole);
    Qivo::QivoABTest::TryParseFloat(value, number);
    // The pacing text: whole numbers between semicolons.
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t semicolon = rest.find(';');
      Qivo::QivoABTest::TryParseInt(rest.substr(0, semicolon), whole);
      if (semicolon == std::string_view::npos) break;
      rest.remove_prefix(semicolon + 1);
    }
  }
  return 0;
}
