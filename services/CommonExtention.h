#pragma once
// CommonExtention: string and layer helpers. C++ has no extension methods, so each takes its
// object first. (Its original lived outside any namespace; ours stays in Qivo like the rest of
// the game.)

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class GameObject;
}

namespace Qivo {

// An invalid argument that names the offending parameter.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A required argument that was null.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string paramName)
      : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

struct CommonExtention {
  // True when the object's layer is the layer the engine has named `layerName` (an unknown name
  // matches nothing).
  static bool CompareLayer(const engine::GameObject& go, std::string_view layerName);

  // 1 "One", 2 "Two", 3 "Three", anything else "".
  static std::string ToEngString(int number);

  // The text with its first character upper-cased (ASCII, classic locale: the game only feeds it
  // its own English names). Throws ArgumentNullError("input") for null and
  // ArgumentError("input cannot be empty", "input") for an empty text.
  static std::string FirstCharToUpper(const char* input);
  static std::string FirstCharToUpper(const std::string& input);
};

}  // namespace Qivo
