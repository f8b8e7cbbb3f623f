#include "game/CameraFraming.h"

#include "game/GameController.h"
#include "game/Layers.h"
#include "game/SmoothDamp.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Qivo {

namespace {

void Include(FramingBox& box, glm::vec2 point) {
  box.min = glm::min(box.min, point);
  box.max = glm::max(box.max, point);
}

// The knife comes down blade first (the spin brake sees to that), so the arc is cast for a point
// between its body's centre and the tip: that is what meets a block's edge first.
constexpr float kArcDrop = 0.3f;

uint32_t WoodMask() {
  return engine::LayerMask::GetMask({Layers::Default});
}

// Casts the knife's arc from its present motion, segment by segment, against the level's wood
// (solid colliders on layer "Default"; fruit, gems and keys are triggers on their own layer).
// Every point of the arc up to the hit goes to `visit`; the hit point is returned.
template <typename Visit>
std::optional<glm::vec3> CastArc(const engine::Rigidbody& body, const FramingSettings& settings,
                                 Visit&& visit) {
  const uint32_t wood = WoodMask();
  const glm::vec3 gravity = body.useGravity() ? engine::Physics::gravity() : glm::vec3(0.0f);
  const float dt = std::max(settings.predictStep, 0.01f);
  glm::vec3 position = body.transform().position();
  glm::vec3 velocity = body.velocity();
  for (float t = 0.0f; t < settings.predictHorizon; t += dt) {
    velocity = (velocity + gravity * dt) / (1.0f + dt * body.drag());
    const glm::vec3 next = position + velocity * dt;
    const glm::vec3 step = next - position;
    const float length = glm::length(step);
    if (length > 1e-5f) {
      if (const std::optional<engine::RaycastHit> hit =
              engine::Physics::Raycast(position - glm::vec3(0.0f, kArcDrop, 0.0f), step, length,
                                       wood, engine::QueryTriggerInteraction::Ignore))
        return hit->point;
    }
    position = next;
    visit(t + dt, position);
  }
  return std::nullopt;
}

// The top of the wood straight under `point`, if there is any within `depth`.
std::optional<glm::vec2> WoodUnder(glm::vec3 point, float depth) {
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(point, glm::vec3(0.0f, -1.0f, 0.0f), depth, WoodMask(),
                               engine::QueryTriggerInteraction::Ignore);
  if (!hit) return std::nullopt;
  return glm::vec2(hit->point);
}

}  // namespace

Framing FitFraming(const FramingBox& box, const FramingSettings& settings, float aspect,
                   float bottomBand) {
  const float top = 1.0f - settings.topBand;
  const float open = std::max(top - bottomBand, 0.05f);
  aspect = std::max(aspect, 0.05f);
  const glm::vec2 size = box.max - box.min;
  Framing framing;
  framing.viewHeight = std::clamp(std::max(size.y / open, size.x / aspect), settings.minViewHeight,
                                  settings.maxViewHeight);
  const float h = framing.viewHeight;
  const float halfWidth = 0.5f * h * aspect;
  // The open band's middle sits this far above the screen's middle (a fraction of the height).
  const float bandMiddle = 0.5f * (bottomBand + top) - 0.5f;
  glm::vec2 centre = 0.5f * (box.min + box.max);
  centre.y -= bandMiddle * h;
  // When the whole box does not fit, the knife still must: keep it inside the open area.
  const float loY = box.keepMax.y - (top - 0.5f) * h;
  const float hiY = box.keepMin.y - (bottomBand - 0.5f) * h;
  if (loY <= hiY) centre.y = std::clamp(centre.y, loY, hiY);
  const float loX = box.keepMax.x - halfWidth;
  const float hiX = box.keepMin.x + halfWidth;
  if (loX <= hiX) centre.x = std::clamp(centre.x, loX, hiX);
  framing.centre = centre;
  return framing;
}

std::optional<glm::vec3> CameraFraming::PredictLanding() const {
  if (!Knife || Knife->isKinematic()) return std::nullopt;
  return CastArc(*Knife, settings, [](float, glm::vec3) {});
}

CameraFraming::CastBox CameraFraming::CastFraming(const FramingBox& knife) {
  const glm::vec2 reach(settings.knifeReach);
  // The arc into nothing shows only its start, so the view does not dive after a knife that
  // is falling out of the level.
  FramingBox arc = knife;
  FramingBox preview = knife;
  std::optional<glm::vec2> under;
  const std::optional<glm::vec3> landing = CastArc(*Knife, settings, [&](float t, glm::vec3 point) {
    // The knife's whole look, wherever on the arc it is.
    Include(arc, glm::vec2(point) + reach);
    Include(arc, glm::vec2(point) - reach);
    if (t > settings.fallPreview) return;
    Include(preview, glm::vec2(point) + reach);
    Include(preview, glm::vec2(point) - reach);
    if (!under) under = WoodUnder(point, settings.maxViewHeight);
  });
  CastBox cast{.castTime = engine::Time::time(), .velocity = Knife->velocity(), .box = arc};
  if (landing) {
    const glm::vec2 spot(*landing);
    lastSurface_ = spot;
    Include(cast.box, spot + glm::vec2(0.0f, -settings.woodBelow));
    Include(cast.box, spot + glm::vec2(0.0f, settings.knifeReach));
    return cast;
  }
  // Into nothing, as far as the arc can tell: show the wood under the knife's way instead, or
  // failing that the last wood it was headed for, so the frame neither dives after the knife
  // nor lurches as the arc grazes a block's edge.
  cast.box = preview;
  if (!under) under = WoodUnder(Knife->transform().position(), settings.maxViewHeight);
  if (under) lastSurface_ = *under;
  if (lastSurface_) Include(cast.box, *lastSurface_ + glm::vec2(0.0f, -settings.woodBelow));
  return cast;
}

FramingBox CameraFraming::Wanted() {
  FramingBox box;
  if (!Knife) return box;
  const glm::vec2 knife(Knife->transform().position());
  const glm::vec2 reach(settings.knifeReach);
  box.min = box.keepMin = knife - reach;
  box.max = box.keepMax = knife + reach;
  if (Knife->isKinematic()) {
    // Stuck: the wood it is in and the next stretch of level ahead.
    Include(box, knife + glm::vec2(settings.lookAhead, -settings.woodBelow));
    Include(box, knife + glm::vec2(0.0f, -settings.woodBelow));
    lastSurface_ = knife;
    arc_.reset();
  } else {
    // Flying: the arc and the wood it ends in, cast anew only when the knife's course changed
    // (a tap, a bounce, a cut) or a little time has passed, since casting costs a few dozen
    // rays; the knife's own place is added every frame.
    const glm::vec3 velocity = Knife->velocity();
    const float now = engine::Time::time();
    const bool onCourse =
        arc_ && now - arc_->castTime < settings.recastAfter &&
        glm::length(velocity -
                    (arc_->velocity + engine::Physics::gravity() * (now - arc_->castTime))) < 0.3f;
    if (!onCourse) arc_ = CastFraming(box);
    Include(box, arc_->box.min);
    Include(box, arc_->box.max);
  }
  box.min.x -= settings.sideMargin;
  box.max.x += settings.sideMargin;
  return box;
}

float CameraFraming::BottomBand() const {
  return GameController::GameState == GameState::READY ? settings.startBottomBand
                                                       : settings.bottomBand;
}

void CameraFraming::Start() {
  lastSurface_.reset();
  arc_.reset();
  distance_ = 0.0f;
  distanceVelocity_ = 0.0f;
}

void CameraFraming::Update() {
  if (!Knife || !Eye) return;
  const Framing framing = FitFraming(Wanted(), settings, Eye->aspect(), BottomBand());
  const float z = Knife->transform().position().z;
  transform().SetPosition({framing.centre.x, framing.centre.y, z});

  const float halfAngle = glm::radians(std::clamp(Eye->fieldOfView(), 1.0f, 170.0f)) * 0.5f;
  const float wanted = framing.viewHeight * 0.5f / std::tan(halfAngle);
  if (distance_ <= 0.0f) {
    distance_ = wanted;  // the first frame starts where it should be
  } else {
    glm::vec3 velocity(distanceVelocity_, 0.0f, 0.0f);
    // Out quickly, so a knife rising fast stays in the frame; back in slowly and calmly.
    const float smoothTime =
        wanted > distance_ ? settings.pullBackSmoothTime : settings.closeInSmoothTime;
    distance_ = SmoothDamp(glm::vec3(distance_, 0.0f, 0.0f), glm::vec3(wanted, 0.0f, 0.0f),
                           velocity, smoothTime, engine::Time::deltaTime())
                    .x;
    distanceVelocity_ = velocity.x;
  }
  // Back along the camera's own view axis, so the rig's point stays in the middle of the screen.
  engine::Transform& eye = Eye->transform();
  eye.SetLocalPosition(eye.localRotation() * glm::vec3(0.0f, 0.0f, -distance_));
}

}  // namespace Qivo
