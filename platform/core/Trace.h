#pragma once
// The trace: one JSON object a line for every observable event of a run, each with "t" (scaled
// game time, 3 decimals), "f" (frame number) and "ev" (its kind), then the event's own fields in
// the order given. docs/trace.md lists every kind. Emitting while no trace is open does nothing.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine::trace {

// Text that is already a JSON value (an array or object built by the caller).
struct RawJson {
  std::string text;
};

using Value = std::variant<std::nullptr_t, bool, int64_t, double, std::string, RawJson>;

struct Field {
  Field(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
  Field(std::string_view k, bool v) : key(k), value(v) {}
  Field(std::string_view k, int v) : key(k), value(static_cast<int64_t>(v)) {}
  Field(std::string_view k, int64_t v) : key(k), value(v) {}
  Field(std::string_view k, double v) : key(k), value(v) {}
  Field(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
  Field(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
  Field(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
  Field(std::string_view k, RawJson v) : key(k), value(std::move(v)) {}
  std::string_view key;
  Value value;
};

// Opens (truncating) the trace file; false and a log line when it cannot be written.
bool Open(const std::string& path);
void Close();
bool IsOpen();
void Emit(std::string_view ev, std::initializer_list<Field> fields = {});

}  // namespace engine::trace
