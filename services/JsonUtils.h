#pragma once
// JsonUtils: the JSON form of the small lists and records kept as strings in the preference store.
// Include it only in the .cpp files that read or write such values: it pulls in nlohmann/json,
// which is too heavy for widely included headers.
//
// The rules of the stored form:
// - compact: `[2,7]`, `{"SlotId":2,"OfflineTime":"2021-06-01 09:30:00"}`; members keep their
//   declared order (record types declared with QIVO_JSON_TYPE below);
// - object members holding null (an empty std::optional, say) are left out when writing and
//   ignored when reading, so a missing member keeps its default;
// - dates (std::chrono::system_clock time points) as local "yyyy-MM-dd HH:mm:ss", no zone;
// - no "$type" names: none of the stored types is polymorphic, so every value has its declared
//   type; and value types cannot form reference loops, so there is nothing to detect.
//
// Reading refuses text nested deeper than engine::kStoredJsonDepth before parsing it (every walk
// of a tree recurses once per level, and a hostile value could overflow the stack), and numbers
// with a fraction or exponent beyond the int range (no stored type keeps such a float, and the
// JSON library's conversion of one to an int is undefined).
//
// DeserializeObject throws (a std::exception: nlohmann's parse and type errors, or
// std::invalid_argument for a malformed date, a value nested too deep or a number out of range);
// callers must catch. Stored values come from
// outside the program, so game code should prefer TryDeserializeObject, which logs one line and
// returns nullopt instead.

#include "platform/io/JsonNesting.h"
#include "services/QivoLog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Qivo {

class JsonUtils {
 public:
  JsonUtils() = default;

  template <class T>
  static std::string SerializeObject(const T& value);

  // No content (an empty or blank text) and a top-level null both give T{}, the nearest thing to
  // the null a missing list reads as.
  template <class T>
  static T DeserializeObject(const std::string& value);

  // DeserializeObject, with any error logged under "JsonUtils" and answered with nullopt.
  template <class T>
  static std::optional<T> TryDeserializeObject(const std::string& value);

  // Local date and time as "yyyy-MM-dd HH:mm:ss" (whole seconds).
  static std::string FormatDateTime(std::chrono::system_clock::time_point time);
  // The inverse of FormatDateTime; throws std::invalid_argument for any other shape.
  static std::chrono::system_clock::time_point ParseDateTime(std::string_view text);

  // Removes null members from every object in the tree (array elements are kept).
  template <class Json>
  static void StripNullMembers(Json& json);

 private:
  template <class T>
  static constexpr bool kWritesOrdered = requires(nlohmann::ordered_json& j, const T& v) {
    j = v;
  };
  template <class T>
  static constexpr bool kReadsOrdered = requires(const nlohmann::ordered_json& j) {
    j.template get<T>();
  };
  static bool IsBlank(std::string_view text);
  // Throws std::invalid_argument for text nested deeper than a stored value may be.
  static void CheckNesting(std::string_view text);
  // Throws std::invalid_argument for a float no stored type can take without undefined behaviour.
  template <class Json>
  static void CheckNumbers(const Json& json);
  static void CheckFloat(double value);
};

}  // namespace Qivo

// Declares the JSON members of a stored record, in order, for both JSON flavours. Reading keeps a
// member's default when it is missing (or null). Use at namespace scope, beside the type:
//   struct Slot { int SlotId = 0; std::chrono::system_clock::time_point OfflineTime; };
//   QIVO_JSON_TYPE(Slot, SlotId, OfflineTime)
#define QIVO_JSON_TYPE(Type, ...)                                                             \
  template <class BasicJsonType,                                                              \
            std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                 \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
  }                                                                                           \
  template <class BasicJsonType,                                                              \
            std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {               \
    const Type nlohmann_json_default_obj{};                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))   \
  }

namespace nlohmann {

// An empty optional is written as null (and so left out of objects); null reads back as empty.
template <class T>
struct adl_serializer<std::optional<T>> {
  template <class Json>
  static void to_json(Json& j, const std::optional<T>& value) {
    if (value) {
      j = *value;
    } else {
      j = nullptr;
    }
  }
  template <class Json>
  static void from_json(const Json& j, std::optional<T>& value) {
    if (j.is_null()) {
      value.reset();
    } else {
      value = j.template get<T>();
    }
  }
};

template <class Duration>
struct adl_serializer<std::chrono::time_point<std::chrono::system_clock, Duration>> {
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
  template <class Json>
  static void to_json(Json& j, const TimePoint& time) {
    j = Qivo::JsonUtils::FormatDateTime(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(time));
  }
  template <class Json>
  static void from_json(const Json& j, TimePoint& time) {
    time = std::chrono::time_point_cast<Duration>(
        Qivo::JsonUtils::ParseDateTime(j.template get<std::string>()));
  }
};

}  // namespace nlohmann

namespace Qivo {

template <class Json>
void JsonUtils::StripNullMembers(Json& json) {
  if (json.is_object()) {
    for (auto it = json.begin(); it != json.end();) {
      if (it->is_null()) {
        it = json.erase(it);
      } else {
        StripNullMembers(*it);
        ++it;
      }
    }
  } else if (json.is_array()) {
    for (auto& element : json) StripNullMembers(element);
  }
}

template <class Json>
void JsonUtils::CheckNumbers(const Json& json) {
  if (json.is_number_float()) {
    CheckFloat(json.template get<double>());
  } else if (json.is_structured()) {
    for (const auto& element : json) CheckNumbers(element);
  }
}

template <class T>
std::string JsonUtils::SerializeObject(const T& value) {
  // Types declared only for the plain (sorted) flavour still work, with sorted member names.
  using Json = std::conditional_t<kWritesOrdered<T>, nlohmann::ordered_json, nlohmann::json>;
  Json json = value;
  StripNullMembers(json);
  // Invalid UTF-8 in a stored text is replaced rather than thrown on: writing never fails.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T>
T JsonUtils::DeserializeObject(const std::string& value) {
  using Json = std::conditional_t<kReadsOrdered<T>, nlohmann::ordered_json, nlohmann::json>;
  if (IsBlank(value)) return T{};
  CheckNesting(value);
  Json json = Json::parse(value);
  if (json.is_null()) return T{};
  StripNullMembers(json);
  CheckNumbers(json);
  return json.template get<T>();
}

template <class T>
std::optional<T> JsonUtils::TryDeserializeObject(const std::string& value) {
  try {
    return DeserializeObject<T>(value);
  } catch (const std::exception& error) {
    QivoLog::LogW("JsonUtils", std::string("Cannot read stored JSON: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace Qivo
