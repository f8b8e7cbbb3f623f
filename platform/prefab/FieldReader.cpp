/*
 * Turns the JSON values of a component entry into typed values and later hands them to setters. In
 * the parse run Field looks a value up through the context, converts it, checks it and keeps it as
 * a std::any; in a build run the same call returns the kept value at once and the calling template
 * casts it back. Reference splits its work the same way, keeping a node index and deferring the
 * use of the object. The type stored must be exactly the type the caller casts to, or
 * std::any_cast throws. State between the two runs lives in the context, not in the reader.
 */
#include "platform/prefab/FieldReader.h"

#include "platform/prefab/FieldContext.h"
#include "platform/prefab/MaterialTable.h"
#include "platform/render/Material.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>

namespace engine {

using Json = nlohmann::json;

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Gives -1 for a character that is not a hex digit, so the caller can test for a negative result;
// both letter cases are accepted.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes `out` only when the whole text is well formed. For example "#ff8000" gives 255, 128 and
// 0, so red 1.0, green about 0.502 and blue 0.0, with alpha left at 1.0.
bool ParseHexColour(std::string_view text, glm::vec4& out) {
  // The two allowed lengths are '#' plus three or four digit pairs. This keeps text[i + 1] inside
  // the text and `c` inside the four channels in the loop below.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace

std::string Expected(std::string_view what, const Json& got) {
  return "expected " + std::string(what) + ", got " + JsonKind(got);
}

std::string JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "the string " + Quoted(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + value.dump();
    case Json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    // Reached by the value types JSON text cannot spell, such as binary.
    default:
      return "something else";
  }
}

// An empty string means the value passed. The comparison is strict, so 0 itself is refused.
FieldCheck<float> AboveZero() {
  return
      [](const float& v) { return v > 0.0f ? std::string() : std::string("must be above zero"); };
}

FieldCheck<float> AtLeast(float minimum) {
  return [minimum](const float& v) {
    return v >= minimum ? std::string() : "must be at least " + Json(minimum).dump();
  };
}

FieldCheck<int> AtLeast(int minimum) {
  return [minimum](const int& v) {
    return v >= minimum ? std::string() : "must be at least " + std::to_string(minimum);
  };
}

FieldCheck<float> Between(float minimum, float maximum) {
  return [minimum, maximum](const float& v) {
    return v >= minimum && v <= maximum ? std::string()
                                        : fmt::format("must be from {} to {}", minimum, maximum);
  };
}

FieldCheck<int> Between(int minimum, int maximum) {
  return [minimum, maximum](const int& v) {
    return v >= minimum && v <= maximum
               ? std::string()
               : "must be from " + std::to_string(minimum) + " to " + std::to_string(maximum);
  };
}

bool FieldReader::compiling() const {
  return context_->compiling();
}

bool FieldReader::Has(std::string_view key) const {
  return context_->Has(key);
}

// The overloads from here on wrap the target in a setter whose parameter type selects the
// conversion. Capturing the target by reference is fine because the setter runs, if at all, before
// Read returns; in the parse run it does not run and the target keeps its value.
void FieldReader::Read(std::string_view key, float& target, FieldCheck<float> check) {
  Read(
      key, [&target](float v) { target = v; }, std::move(check));
}
void FieldReader::Read(std::string_view key, int& target, FieldCheck<int> check) {
  Read(
      key, [&target](int v) { target = v; }, std::move(check));
}
void FieldReader::Read(std::string_view key, bool& target) {
  Read(key, [&target](bool v) { target = v; });
}
void FieldReader::Read(std::string_view key, std::string& target) {
  Read(key, [&target](const std::string& v) { target = v; });
}
void FieldReader::Read(std::string_view key, glm::vec3& target) {
  Read(key, [&target](glm::vec3 v) { target = v; });
}
void FieldReader::Read(std::string_view key, glm::vec4& colour) {
  Read(key, [&colour](glm::vec4 v) { colour = v; });
}
void FieldReader::Read(std::string_view key, std::vector<std::string>& target) {
  Read(key, [&target](const std::vector<std::string>& v) { target = v; });
}

void FieldReader::ReadMaterial(
    std::string_view key,
    const std::function<void(const std::shared_ptr<engine::Material>&)>& setter) {
  const std::string field(key);
  CustomConvert convert = [field](const Json& value, FieldReader& reader, std::string& error) {
    std::shared_ptr<engine::Material> material;
    // A string is a table name unless it starts with '#', which marks a colour. An empty string
    // therefore counts as a name and is looked up like the others.
    if (value.is_string() && !value.get_ref<const std::string&>().starts_with("#")) {
      const auto& name = value.get_ref<const std::string&>();
      material = reader.context_->NamedMaterial(field, name);
      if (!material) error = "unknown material " + Quoted(name);
    } else if (value.is_string() || value.is_object() || value.is_array()) {
      // Inline descriptions are shared by every entry that spells the same one.
      material = reader.Shared<engine::Material>(
          "material:" + value.dump(), [&] { return ParseMaterial(value, std::string(), error); });
    } else {
      error = Expected("a material name, a colour or a material object", value);
    }
    // A null pointer has to become an empty any: an any holding a null shared_ptr still has a
    // value, so Field would take it for a success and keep it.
    return material ? std::any(material) : std::any();
  };
  ReadCustom<std::shared_ptr<engine::Material>>(key, std::move(convert), setter);
}

void FieldReader::Fail(std::string message) {
  if (compiling()) context_->Error({}, std::move(message));
}

// Each path of the parse run returns null, which is what keeps the calling templates from running
// their setters then. A field missing from the entry is not an error and is simply not kept.
const std::any* FieldReader::Field(std::string_view key, const Converter& convert,
                                   const AnyCheck& check) {
  // This must come before any use of `convert`: ReadEnum and ReadFlags pass an empty function
  // while building, and calling that would throw.
  if (!context_->compiling()) return context_->Kept(key);
  const Json* value = context_->Value(key);
  if (!value) return nullptr;
  std::string error;
  std::any converted = convert(*value, error);
  if (!converted.has_value()) {
    // A converter may fail without giving a reason, so a general message stands in for an empty
    // one.
    context_->Error(key, error.empty() ? "cannot be read from " + JsonKind(*value) : error);
    return nullptr;
  }
  if (check) {
    if (std::string problem = check(converted); !problem.empty()) {
      context_->Error(key, std::move(problem));
      return nullptr;
    }
  }
  // Reached only after conversion and check have both passed, so a build run is never handed a
  // refused value.
  context_->Keep(key, std::move(converted));
  return nullptr;
}

// Keeps the node index as an int, with -1 for a reference written as null. The `test` is applied
// while parsing, and the resolve callback of ReadRef relies on that when it dereferences the
// component it finds.
void FieldReader::Reference(std::string_view key, bool (*test)(const engine::Component&),
                            std::string typeLabel,
                            std::function<void(engine::GameObject&)> resolve) {
  if (!context_->compiling()) {
    if (const std::any* kept = context_->Kept(key)) {
      const int node = std::any_cast<int>(*kept);
      // The callback is queued, not called, since the referenced object may not have been created
      // yet. With -1 nothing is queued and the target stays as it was.
      if (node >= 0) context_->Defer(node, std::move(resolve));
    }
    return;
  }
  const Json* value = context_->Value(key);
  if (!value) return;
  if (value->is_null()) {
    context_->Keep(key, -1);
    return;
  }
  if (!value->is_string()) {
    context_->Error(key, Expected("a path (a string)", *value));
    return;
  }
  std::string error;
  const int node =
      context_->ResolvePath(value->get_ref<const std::string&>(), test, typeLabel, error);
  if (node < 0) {
    context_->Error(key, error);
    return;
  }
  context_->Keep(key, node);
}

// The pointer is type-erased here and Shared casts it back without a check, so one cache key must
// always be used with the same type.
std::shared_ptr<void> FieldReader::SharedAny(const std::string& cacheKey,
                                             const std::function<std::shared_ptr<void>()>& make) {
  return context_->Shared(cacheKey, make);
}

// The returned converter owns its copy of the table. It yields a uint64_t in both modes, which
// ReadEnum and ReadFlags cast back to the enum type. Names are compared exactly, and the first
// match wins if a name is listed twice.
FieldReader::Converter FieldReader::NameConverter(NameTable names, bool flags) {
  return [names = std::move(names), flags](const Json& value, std::string& error) -> std::any {
    auto lookup = [&](const Json& item, uint64_t& out) {
      if (!item.is_string()) {
        error = Expected(flags ? "a name or a list of names" : "a name", item);
        return false;
      }
      const auto& name = item.get_ref<const std::string&>();
      for (const auto& [n, v] : names) {
        if (n == name) {
          out = v;
          return true;
        }
      }
      std::string known;
      for (const auto& entry : names) known += (known.empty() ? "" : ", ") + entry.first;
      error = "unknown name " + Quoted(name) + " (one of: " + known + ")";
      return false;
    };
    uint64_t result = 0;
    // With `flags`, names of values 1 and 4 combine to 5, and an empty list gives 0. One unknown
    // name fails the whole list. Without `flags` a list goes on to the single lookup, which
    // refuses it as not being a name.
    if (flags && value.is_array()) {
      for (const Json& item : value) {
        uint64_t bits = 0;
        if (!lookup(item, bits)) return {};
        result |= bits;
      }
      return result;
    }
    if (!lookup(value, result)) return {};
    return result;
  };
}

// Falls back to the raw type name if demangling fails. The demangled buffer comes from malloc, so
// it is copied into the string and then released with free, which accepts null.
std::string FieldReader::TypeLabel(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // "engine::Rigidbody" reads as the type name templates use.
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

// ---- Builtin conversions ------------------------------------------------------------------

bool FieldReader::Convert(const Json& value, float& out, std::string& error) {
  if (!value.is_number()) {
    error = Expected("a number", value);
    return false;
  }
  const double v = value.get<double>();
  // The range is tested on the double, before narrowing: 1e39 is a valid double but beyond the
  // float range. Mere loss of precision is accepted, so 0.1 becomes the nearest float.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    error = "the number " + value.dump() + " does not fit a float";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool FieldReader::Convert(const Json& value, int& out, std::string& error) {
  // A number written with a fraction or exponent is stored as floating point, so 2.0 is refused as
  // well as 2.5.
  if (value.is_number_float()) {
    error = Expected("a whole number", value);
    return false;
  }
  if (!value.is_number_integer()) {
    error = Expected("a whole number", value);
    return false;
  }
  // Unsigned values are compared as uint64_t because reading one above the int64_t range as signed
  // would wrap: 18446744073709551615 would look like -1 and pass.
  if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                 : (value.get<int64_t>() < std::numeric_limits<int>::min() ||
                                    value.get<int64_t>() > std::numeric_limits<int>::max())) {
    error = "the number " + value.dump() + " does not fit an int";
    return false;
  }
  out = static_cast<int>(value.get<int64_t>());
  return true;
}

bool FieldReader::Convert(const Json& value, bool& out, std::string& error) {
  if (!value.is_boolean()) {
    error = Expected("true or false", value);
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool FieldReader::Convert(const Json& value, std::string& out, std::string& error) {
  if (!value.is_string()) {
    error = Expected("a string", value);
    return false;
  }
  out = value.get<std::string>();
  return true;
}

// Components are written one by one, so after a false result `out` may be partly changed and
// should not be used. The message for a bad element is replaced by one about the whole list.
bool FieldReader::Convert(const Json& value, glm::vec3& out, std::string& error) {
  if (!value.is_array() || value.size() != 3) {
    error = Expected("[x, y, z]", value);
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (!Convert(value[i], out[i], error)) {
      error = Expected("[x, y, z] of numbers", value);
      return false;
    }
  }
  return true;
}

bool FieldReader::Convert(const Json& value, glm::vec4& colour, std::string& error) {
  if (value.is_string()) {
    if (ParseHexColour(value.get_ref<const std::string&>(), colour)) return true;
    error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonKind(value);
    return false;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Starting from ones gives a three-element list full alpha: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1). The local copy leaves `colour` untouched if a later channel fails.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
      float channel = 0.0f;
      std::string ignored;
      if (!Convert(value[i], channel, ignored) || channel < 0.0f || channel > 1.0f) {
        error = "colour channels are numbers from 0 to 1, got " + value[i].dump();
        return false;
      }
      c[static_cast<int>(i)] = channel;
    }
    colour = c;
    return true;
  }
  error = Expected("a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])", value);
  return false;
}

bool FieldReader::Convert(const Json& value, std::vector<std::string>& out, std::string& error) {
  if (!value.is_array()) {
    error = Expected("a list of strings", value);
    return false;
  }
  // Gathered in a local list so that `out` changes only when every item is a string. An empty list
  // is valid and clears `out`.
  std::vector<std::string> items;
  for (const Json& item : value) {
    if (!item.is_string()) {
      error = "expected a list of strings, found " + JsonKind(item) + " in it";
      return false;
    }
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
  return true;
}

}  // namespace engine
