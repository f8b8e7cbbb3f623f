#pragma once
// Writes RGBA pixels (rows top first) as a PNG file; used for screenshots.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// False after an error line when the pixels do not match the size or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace engine
