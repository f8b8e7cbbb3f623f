#pragma once
// Screen: the size of the drawing surface in pixels, as the render system was last told (the
// window's drawable size; 540x960 portrait until then, and in headless runs).

namespace engine {

struct Screen {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
};

}  // namespace engine
