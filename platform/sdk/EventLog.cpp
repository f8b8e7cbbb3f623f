#include "platform/sdk/EventLog.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file that last failed: a full disk or a read-only folder would otherwise cost a line for
// every event of the run.
std::string& LastFailedPath() {
  static std::string path;
  return path;
}

std::string LineFor(std::string_view ev, std::initializer_list<trace::Field> fields) {
  nlohmann::ordered_json line;
  line["time"] = LocalDateTimeNow();
  line["ev"] = std::string(ev);
  for (const trace::Field& field : fields) {
    auto& slot = line[std::string(field.key)];
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, trace::RawJson>) {
            slot = nlohmann::json::parse(v.text, nullptr, /*allow_exceptions=*/false);
          } else {
            slot = v;
          }
        },
        field.value);
  }
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Moves a log that `line` would take past its size to the one old file kept. A log that cannot
// be moved grows on: the events matter more than the size.
void RotateIfFull(const std::filesystem::path& path, const std::string& line) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size + line.size() <= EventLog::kRotateBytes) return;
  const std::filesystem::path old = path.parent_path() / EventLog::kOldFileName;
  std::filesystem::rename(path, old, error);
  if (error) {
    static std::string lastFailed;  // one line per file, as for appending
    if (lastFailed == old.string()) return;
    lastFailed = old.string();
    LogError("EventLog", "cannot move " + path.string() + " to " + old.string() + ": " +
                             error.message() + " (it grows on)");
    return;
  }
  LogInfo("EventLog", path.string() + " reached " + std::to_string(EventLog::kRotateBytes >> 20) +
                          " MiB: the events before are in " + old.string());
}

void Append(const std::filesystem::path& path, const std::string& line) {
  RotateIfFull(path, line);
  int error = 0;
  std::FILE* raw = std::fopen(path.c_str(), "a");
  if (!raw) {
    error = errno;
  } else {
    std::unique_ptr<std::FILE, FileCloser> file(raw);
    if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size())
      error = errno != 0 ? errno : EIO;
    // fclose flushes: a full disk shows up here.
    if (std::fclose(file.release()) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  }
  if (error == 0) {
    if (LastFailedPath() == path.string()) LastFailedPath().clear();
    return;
  }
  if (LastFailedPath() == path.string()) return;
  LastFailedPath() = path.string();
  LogError("EventLog", "cannot append to " + path.string() + ": " +
                           std::generic_category().message(error) + " (events are still traced)");
}

}  // namespace

std::filesystem::path EventLog::PathIn(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) return {};
  return dataFolder / kFileName;
}

void EventLog::Record(std::string_view ev, std::initializer_list<trace::Field> fields) {
  trace::Emit(ev, fields);
  if (!World::HasCurrent()) return;
  const std::filesystem::path path = PathIn(Application::persistentDataPath());
  if (path.empty()) return;
  Append(path, LineFor(ev, fields));
}

}  // namespace engine
