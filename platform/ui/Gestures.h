#pragma once
// Gestures: the touch-gesture library the scene components listen to, on top of the primary
// pointer. GestureSystem is a frame system (added on first use by Of) that watches each touch
// from press to release and raises:
//   dragStart  once the touch has moved dragThreshold from where it began (drag follows in the
//              same frame), then drag on every later frame it moves, and dragEnd at the release;
//              all three carry the object picked where the touch began
//   swipe      at the release of a touch that travelled at least swipeMinDistance within
//              swipeMaxDuration; swipeVector is the whole travel in screen pixels
//   touchUp    at every release, with the object under the release point
// in that order on a release frame. "Picked" is the collider's object that a physics ray from
// the main camera through the touch meets first (none without a camera or physics).
// Thresholds are shares of the screen's shorter side, so a swipe means the same on any screen:
// 5 % and 0.5 s for a swipe (a flick, not a slow drag), 1 % before a drag starts (finger
// jitter is not a drag).
// UI compatibility (on by default): touches that begin over the UI still make gestures, marked
// overUi; switched off they make none. The UI's event system tells this system what is over the UI.
// It sits in ui/ beside that event system rather than in input/ because picking reads the camera
// and the physics world, which sit above the raw pointer.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace engine {

struct Gesture {
  glm::vec2 position{0.0f};       // screen pixels from the bottom-left, now
  glm::vec2 startPosition{0.0f};  // where the touch began
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
  glm::vec2 swipeVector{0.0f};    // position - startPosition
  float duration = 0.0f;          // seconds since the touch began, unaffected by time scale
  Ref<GameObject> pickedObject;
  bool overUi = false;  // the touch began over a UI raycast target

  // The touch point in the world, `depth` world units in front of the main camera (the origin,
  // after a warning, without a camera).
  glm::vec3 TouchToWorld(float depth) const;
  // The same at the depth `worldPoint` has in front of the main camera.
  glm::vec3 TouchToWorld(glm::vec3 worldPoint) const;
};

struct GestureSettings {
  float swipeMinDistance = 0.05f;  // share of the shorter screen side
  float swipeMaxDuration = 0.5f;   // seconds
  float dragThreshold = 0.01f;     // share of the shorter screen side
  bool uiCompatibility = true;
  uint32_t pickLayers = 0xFFFFFFFFu;
};

class GestureSystem final : public FrameSystem {
 public:
  explicit GestureSystem(World& world) : world_(world) {}

  // The world's gesture system, added on first use (after the Pointer, which must poll first).
  static GestureSystem& Of(World& world);
  // The current world's, or null.
  static GestureSystem* Current();
  // The UI compatibility switch of the current world's gesture system (added if needed).
  static void SetUiCompatibility(bool enabled);

  GestureSettings settings;

  Event<const Gesture&> touchUp;
  Event<const Gesture&> dragStart;
  Event<const Gesture&> drag;
  Event<const Gesture&> dragEnd;
  Event<const Gesture&> swipe;

  // Answers whether a screen point is over the UI; installed by the UI's event system.
  using UiProbe = std::function<bool(glm::vec2)>;
  void SetUiProbe(UiProbe probe) { uiProbe_ = std::move(probe); }
  bool hasUiProbe() const { return static_cast<bool>(uiProbe_); }

  void PollInput() override;

  bool touching() const { return touching_; }
  bool dragging() const { return dragging_; }

 private:
  GameObject* Pick(glm::vec2 screen) const;
  Gesture Make(glm::vec2 position, double now) const;
  float ShorterSide() const;

  World& world_;
  UiProbe uiProbe_;
  bool touching_ = false;
  bool dragging_ = false;
  bool swallowed_ = false;
  bool overUi_ = false;
  glm::vec2 start_{0.0f};
  glm::vec2 last_{0.0f};
  double startTime_ = 0.0;
  Ref<GameObject> startPick_;
};

}  // namespace engine
