#pragma once
// Reads the drawn icons back in the tests: a pixel by its place in the texture, or by the icon's
// own coordinates (-1 to 1 inside a pixel of margin, y up), which is how the shapes are described.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

class IconPixels {
 public:
  IconPixels(std::vector<uint8_t> rgba, int size) : rgba_(std::move(rgba)), size_(size) {}

  int size() const { return size_; }
  const std::vector<uint8_t>& bytes() const { return rgba_; }

  // The pixel at column x, row y (rows from the top), as 0..1 values.
  glm::vec4 At(int x, int y) const {
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * size_ + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  // The pixel under the icon's point `p`.
  glm::vec4 AtIcon(glm::vec2 p) const {
    const glm::ivec2 at = PixelOf(p);
    return At(at.x, at.y);
  }
  glm::ivec2 PixelOf(glm::vec2 p) const {
    const float radius = size_ * 0.5f - 1.0f;
    const float centre = size_ * 0.5f;
    return {static_cast<int>(std::floor(centre + p.x * radius)),
            static_cast<int>(std::floor(centre - p.y * radius))};
  }

  static float Brightness(glm::vec4 c) { return c.x + c.y + c.z; }

 private:
  std::vector<uint8_t> rgba_;
  int size_;
};

// Death tests re-run the test binary for each death while this lives, which keeps them safe
// whatever threads earlier tests left; the style before is put back after.
class ThreadsafeDeathTests {
 public:
  ThreadsafeDeathTests() : previous_(GTEST_FLAG_GET(death_test_style)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  ~ThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, previous_); }
  ThreadsafeDeathTests(const ThreadsafeDeathTests&) = delete;
  ThreadsafeDeathTests& operator=(const ThreadsafeDeathTests&) = delete;

 private:
  std::string previous_;
};

}  // namespace test
