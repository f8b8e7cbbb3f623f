#include "platform/core/Trace.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::trace {

namespace {
// A plain descriptor, not a stdio stream: each line goes out in one write, so a run that dies
// (a crash, a kill -9) leaves a trace that ends with its last whole event, never a cut line.
int fd = -1;
bool emitting = false;
// A full disk makes every later line fail too; it is said once, not once per event.
bool writeFailed = false;

// Writes the whole buffer, going on after a signal or a short write.
bool WriteAll(int file, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(file, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool Open(const std::string& path) {
  Close();
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Trace", "cannot write the trace file " + path);
    return false;
  }
  writeFailed = false;
  return true;
}

void Close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool IsOpen() {
  return fd >= 0;
}

void Emit(std::string_view ev, std::initializer_list<Field> fields) {
  // A log line written while emitting (a bad raw value) must not recurse into the trace.
  if (fd < 0 || emitting) return;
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
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  // Straight to the kernel: once write returns, the line outlives the process.
  if (!WriteAll(fd, text.data(), text.size()) && !writeFailed) {
    writeFailed = true;
    LogError("Trace", std::string("cannot write to the trace file: ") + std::strerror(errno) +
                          "; later events may be missing from it");
  }
  emitting = false;
}

}  // namespace engine::trace
