#include "platform/core/Trace.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>

namespace engine::trace {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
std::unique_ptr<std::FILE, FileCloser>& File() {
  static std::unique_ptr<std::FILE, FileCloser> file;
  return file;
}
bool emitting = false;
}  // namespace

bool Open(const std::string& path) {
  File().reset(std::fopen(path.c_str(), "w"));
  if (!File()) {
    LogError("Trace", "cannot write the trace file " + path);
    return false;
  }
  return true;
}

void Close() {
  File().reset();
}

bool IsOpen() {
  return File() != nullptr;
}

void Emit(std::string_view ev, std::initializer_list<Field> fields) {
  // A log line written while emitting (a bad raw value) must not recurse into the trace.
  if (!File() || emitting) return;
  emitting = true;
  nlohmann::ordered_json line;
  double t = 0.0;
  int64_t f = 0;
  if (World::HasCurrent()) {
    t = World::Current().clock().time();
    f = World::Current().clock().frameCount();
  }
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["f"] = f;
  line["ev"] = std::string(ev);
  for (const Field& field : fields) {
    auto& slot = line[std::string(field.key)];
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, RawJson>) {
            slot = nlohmann::json::parse(v.text, nullptr, /*allow_exceptions=*/false);
          } else {
            slot = v;
          }
        },
        field.value);
  }
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), File().get());
  std::fputc('\n', File().get());
  emitting = false;
}

}  // namespace engine::trace
