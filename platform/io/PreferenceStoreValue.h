#pragma once
// A stored preference value (int, float or text) and the conversions a read of another type may
// make: only those that lose nothing, so a mistyped value is either read as what it says or not
// read at all.

#include <optional>
#include <string>
#include <variant>

namespace engine::prefs {

using Value = std::variant<int, float, std::string>;

// An int as itself; a float that is a whole number in int range; a text that is exactly a
// decimal int ("7", "-12"; no spaces, no sign "+").
std::optional<int> AsInt(const Value& value);
// A float as itself; an int the float holds exactly; a text that is a finite number ("7.5",
// "1e3").
std::optional<float> AsFloat(const Value& value);
// A text as itself; an int or a finite float as its shortest decimal text.
std::optional<std::string> AsText(const Value& value);

// For log lines: 7, 7.5 or "abc" (quoted, with control characters and quotes escaped and long
// texts cut), and the same after its type: "the int 7", "the float 7.5", "the text \"abc\"".
std::string Shown(const Value& value);
std::string Describe(const Value& value);

}  // namespace engine::prefs
