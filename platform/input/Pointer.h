#pragma once
// Pointer: the primary pointer's state for the current frame, as the one-thumb game reads it.
// Event sources (the window's mouse, touch and space bar; an input script) queue presses,
// releases and moves at any time; PollInput, the first step of every frame, latches them into
// pressed-this-frame / held / released-this-frame and a position in pixels from the BOTTOM-LEFT
// of the screen. At most one press or release takes effect per frame, so a press and release
// that arrive together still show as a press in one frame and a release in the next.
// A full-window overlay drawn above the game by something outside it (the test ad network's
// placeholder ad) can take the pointer: its touches are then hidden from the game (see
// SetOverlayUp) and only the overlay's owner reads them, through the raw read-outs. A strip of
// the screen covered the same way (the banner) takes the touches that go down on it.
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

  // Raised while a full-window overlay covers the game. A touch that is down when it goes up,
  // or goes down while it is up, belongs to the overlay until that touch is released, even when
  // the overlay is lowered first (the release that closes it included): the game's read-outs
  // below and Input report no press, hold or release of it, from this very moment on, so a
  // press or release already latched this frame is hidden too.
  void SetOverlayUp(bool up);
  bool overlayUp() const { return overlayUp_; }
  // A part of the screen that something outside the game draws over it (the banner strip), in
  // pixels from the bottom-left: a touch that goes down inside it belongs to its owner until
  // released, hidden from the game as an overlay's touches are. A zero-size area covers nothing.
  // A touch already down keeps its owner when the area changes.
  void SetCoveredArea(glm::vec2 min, glm::vec2 size);
  void ClearCoveredArea() { SetCoveredArea({0.0f, 0.0f}, {0.0f, 0.0f}); }
  // The current (or last) touch belongs to the overlay or the covered area.
  bool takenByOverlay() const { return taken_; }

  // The frame as the game sees it: without the touches the overlay took.
  bool pressedThisFrame() const { return pressed_ && !taken_; }
  bool held() const { return held_ && !taken_; }
  bool releasedThisFrame() const { return released_ && !taken_; }
  // The frame whoever the touch belongs to, for the overlay's owner.
  bool rawPressedThisFrame() const { return pressed_; }
  bool rawHeld() const { return held_; }
  bool rawReleasedThisFrame() const { return released_; }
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

  bool InCoveredArea(glm::vec2 p) const;

  std::vector<Queued> queue_;
  glm::ivec2 screenSize_;
  glm::vec2 position_{0.0f, 0.0f};
  PointerSource holder_ = PointerSource::Mouse;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool overlayUp_ = false;
  bool taken_ = false;
  glm::vec2 coveredMin_{0.0f, 0.0f};
  glm::vec2 coveredMax_{0.0f, 0.0f};
};

// Mouse-style read-out of the current world's pointer as the game sees it (an overlay's touches
// left out); button 0 is the primary pointer and the only one there is. With no Pointer in the
// world every query reads as "nothing happening".
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left of the screen; z is always 0.
  static glm::vec3 mousePosition();
};

}  // namespace engine
