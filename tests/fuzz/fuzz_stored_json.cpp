// Fuzzes the stored JSON values: any bytes as the text of a stored list or record, read the way
// the game reads them and, when that works, written back and read again.

#include "platform/core/Log.h"
#include "services/JsonUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The shapes the game stores: lists of ids, and records with optional members and dates.
struct Slot {
  int SlotId = 0;
  std::optional<std::chrono::system_clock::time_point> OfflineTime;
  std::optional<std::string> Label;
  std::vector<int> Levels;
};
QIVO_JSON_TYPE(Slot, SlotId, OfflineTime, Label, Levels)

template <class T>
void RoundTrip(const std::string& text) {
  const std::optional<T> read = Qivo::JsonUtils::TryDeserializeObject<T>(text);
  if (!read) return;
  const std::string written = Qivo::JsonUtils::SerializeObject(*read);
  // What the game wrote it must read back.
  if (!Qivo::JsonUtils::TryDeserializeObject<T>(written)) std::abort();
}

}  // namespace

// libFuzzer's one-time set-up: the readers' log lines would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogSink([](const engine::LogRecord&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<std::vector<int>>(text);
  RoundTrip<Slot>(text);
  RoundTrip<std::vector<Slot>>(text);
  return 0;
}
