#pragma once
// Pointer: the primary pointer's state for the current frame, as the one-thumb game reads it.
// Event sources (the window's mouse, touch and space bar; an input script) queue presses,
// releases and moves at any time; PollInput, the first step of every frame, latches them into
// pressed-this-frame / held / released-this-frame and a position in pixels from the BOTTOM-LEFT
// of the screen. At most one press or release takes effect per frame, so a press and release
// that arrive together still show as a press in one frame and a release in the next.
// `Input` is the static read-out game code uses (of the current world's Pointer); the screen size
// game code reads is engine::Screen (platform/render/Screen.h).

#include "platform/core/World.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Where a press came from: only the source that pressed can release (a mouse click while a
// finger is down is the same pointer, not a second one).
enum class PointerSource : uint8_t { Mouse, Touch, Key, Script };

inline constexpr glm::ivec2 kDefaultScreenSize{540, 960};

class Pointer : public FrameSystem {
 public:
  explicit Pointer(glm::ivec2 screenSize = kDefaultScreenSize) : screenSize_(screenSize) {}

  // Queued until the next PollInput. Positions are pixels from the bottom-left.
  void QueuePress(glm::vec2 position, PointerSource source);
  void QueueRelease(glm::vec2 position, PointerSource source);
  void QueueMove(glm::vec2 position);
  // Takes effect at once (the window reports its new size between frames).
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

  void PollInput() override;

  bool pressedThisFrame() const { return pressed_; }
  bool held() const { return held_; }
  bool releasedThisFrame() const { return released_; }
  glm::vec2 position() const { return position_; }
  glm::ivec2 screenSize() const { return screenSize_; }
  glm::vec2 screenCentre() const { return glm::vec2(screenSize_) * 0.5f; }

 private:
  enum class Kind : uint8_t { Press, Release, Move };
  struct Queued {
    Kind kind;
    PointerSource source;
    glm::vec2 position;
  };

  std::vector<Queued> queue_;
  glm::ivec2 screenSize_;
  glm::vec2 position_{0.0f, 0.0f};
  PointerSource holder_ = PointerSource::Mouse;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
};

// Mouse-style read-out of the current world's pointer; button 0 is the primary pointer and the
// only one there is. With no Pointer in the world every query reads as "nothing happening".
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left of the screen; z is always 0.
  static glm::vec3 mousePosition();
};

}  // namespace engine
