#pragma once
// Strict number reading for flags and input scripts: the whole text must be the number, as a
// person types it (optional sign, digits, a decimal point or exponent for reals). No hex, no
// spaces, no trailing junk, so "1e3" is not a frame count and "2s" is not a time.

#include <cstdint>
#include <string_view>

namespace engine {

// True and the value when `text` is an optionally signed run of decimal digits.
bool ParseWholeNumber(std::string_view text, int64_t& out);
// True and the value when `text` is a finite decimal number ("0.5", "-2", "1e-3").
bool ParseRealNumber(std::string_view text, double& out);

}  // namespace engine
