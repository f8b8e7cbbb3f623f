#include "platform/render/PngWriter.h"

#include "platform/core/Log.h"

// The library's own code trips our warning set; it is not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    LogError("Render", "cannot write " + path + ": the image is empty or short");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    LogError("Render", "cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
