/*
 * Small stateless helpers for layers and text. The FirstCharToUpper overloads form a chain: the
 * pointer one rejects null, then the string one rejects empty text and does the work.
 */
#include "services/CommonExtention.h"

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"

#include <cctype>

namespace Qivo {

bool CommonExtention::CompareLayer(const engine::GameObject& go, std::string_view layerName) {
  return go.layer() == engine::LayerMask::NameToLayer(layerName);
}

std::string CommonExtention::ToEngString(int number) {
  switch (number) {
    case 1:
      return "One";
    case 2:
      return "Two";
    case 3:
      return "Three";
    default:
      return "";
  }
}

std::string CommonExtention::FirstCharToUpper(const char* input) {
  if (input == nullptr) throw ArgumentNullError("input");
  // The explicit std::string selects the other overload; passing `input` itself would recurse
  // forever.
  return FirstCharToUpper(std::string(input));
}

std::string CommonExtention::FirstCharToUpper(const std::string& input) {
  if (input.empty()) throw ArgumentError("input cannot be empty", "input");
  std::string result = input;
  // std::toupper is undefined for negative values, which a plain char can hold.
  result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  return result;
}

}  // namespace Qivo
