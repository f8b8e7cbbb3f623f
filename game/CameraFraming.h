#pragma once
// CameraFraming: decides what the camera must show and puts a focus point there for the rig's
// CameraFollow to ease after. During a flight that is the knife, the arc it is on and the wood
// that arc ends in (found by casting the arc, step by step, against the level's wood), so the
// player always sees where the knife will come down; at rest it is the knife with the next block
// ahead. The camera's distance is eased so the whole frame fits between the banner strip at the
// bottom and the buttons along the top; at the level's start the frame also sits above the
// start screen's level markers.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace Qivo {

// Tuning, in world metres and fractions of the screen's height.
struct FramingSettings {
  float minViewHeight = 7.0f;     // at rest: how much of the level shows top to bottom
  float maxViewHeight = 13.0f;    // the farthest the camera pulls back
  float bottomBand = 0.085f;      // kept clear at the bottom (the banner strip and a margin)
  float topBand = 0.24f;          // kept clear at the top (reset, skip, gems, score)
  float startBottomBand = 0.38f;  // at the level's start, clear of the markers and start button
  float knifeReach = 1.05f;       // the knife's look reaches this far from its body's centre
  float woodBelow = 0.8f;         // wood shown under the landing spot
  float lookAhead = 2.0f;         // at rest, this much of the level ahead of the knife shows
  float sideMargin = 0.5f;
  float pullBackSmoothTime = 0.15f;
  float closeInSmoothTime = 0.5f;
  float predictStep = 0.05f;    // seconds per cast segment of the arc
  float predictHorizon = 3.5f;  // seconds of arc cast at most
  float fallPreview = 0.6f;     // seconds of arc shown when it ends in no wood
  float recastAfter = 0.25f;    // seconds an arc is trusted while the knife keeps to it
};

// The part of the level a frame must show: the lower-left and upper-right corners in the
// knife's plane, and the part of it that matters most (the knife itself).
struct FramingBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 keepMin{0.0f};
  glm::vec2 keepMax{0.0f};
};

// Where the camera looks (the point in the knife's plane at the middle of the screen) and how
// much of that plane shows from the bottom of the screen to the top.
struct Framing {
  glm::vec2 centre{0.0f};
  float viewHeight = 0.0f;
};

// The framing that shows `box` between the clear bands (fractions of the screen's height) on a
// screen `aspect` wide for one high. A box too large for the farthest view keeps its `keep` part
// in the open area and lets the rest go.
Framing FitFraming(const FramingBox& box, const FramingSettings& settings, float aspect,
                   float bottomBand);

class CameraFraming : public engine::Component {
 public:
  // The knife's body: its position, velocity and whether it is stuck.
  engine::Ref<engine::Rigidbody> Knife;
  // The camera whose distance is eased; its parent is the rig that follows this object.
  engine::Ref<engine::Camera> Eye;
  FramingSettings settings;

  // Where the knife's arc first meets wood, from its body's present motion; nothing when the
  // knife is stuck or the arc meets no wood within the horizon.
  std::optional<glm::vec3> PredictLanding() const;
  // What the present frame must show (knife, arc, landing and the margins around them).
  // Remembers the last wood seen under or ahead of the knife.
  FramingBox Wanted();
  // The screen fraction kept clear at the bottom now.
  float BottomBand() const;

  void Start() override;
  void Update() override;

 private:
  // An arc cast: when, from which velocity, and what it must show (knife, arc and landing).
  struct CastBox {
    float castTime = 0.0f;
    glm::vec3 velocity{0.0f};
    FramingBox box;
  };
  CastBox CastFraming(const FramingBox& knife);

  std::optional<CastBox> arc_;
  std::optional<glm::vec2> lastSurface_;
  float distance_ = 0.0f;
  float distanceVelocity_ = 0.0f;
};

}  // namespace Qivo
