/*
 * Turns the knife's model into a believable pose when the body sticks and blends it back when the
 * body leaves. The blade's trigger records the wood, LateUpdate compares the body's kinematic flag
 * with the last frame's, and Stick passes blade, last flight velocity and wood bounds to
 * FitStuckPose. The body is only read; the model's local position and rotation are what change.
 */
#include "game/KnifeLook.h"

#include "game/ColliderTrigger.h"
#include "game/Layers.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qivo {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

glm::vec2 Rotated(glm::vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

StuckPose FitStuckPose(glm::vec2 guard, glm::vec2 tip, glm::vec2 motion, glm::vec2 woodMin,
                       glm::vec2 woodMax, float maxLean, float minDepth, float maxDepth) {
  const glm::vec2 along = tip - guard;
  // A guard and tip that coincide give no direction, so the blade then counts as pointing straight
  // down.
  const StuckPose kept{tip,
                       glm::length(along) > 1e-5f ? glm::normalize(along) : glm::vec2(0.0f, -1.0f)};
  // The part of the blade inside the wood's bounds (slabs), and its middle.
  float from = 0.0f, to = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(along[axis]) < 1e-6f) {
      // The blade runs parallel to this slab and lies outside it. As `to` never exceeds 1, a
      // `from` of 2 marks a miss whatever the other axis gives.
      if (guard[axis] < woodMin[axis] || guard[axis] > woodMax[axis]) from = 2.0f;
      continue;
    }
    const float toMin = (woodMin[axis] - guard[axis]) / along[axis];
    const float toMax = (woodMax[axis] - guard[axis]) / along[axis];
    from = std::max(from, std::min(toMin, toMax));
    to = std::min(to, std::max(toMin, toMax));
  }
  // A blade whose line misses the bounds (the trigger, a little wider, grazed a corner) went in
  // at the point of the wood nearest its tip.
  const glm::vec2 inside =
      from <= to ? guard + along * (0.5f * (from + to)) : glm::clamp(tip, woodMin, woodMax);

  // The face it went in through: back along its motion from there, the face that is reached
  // first. Without a motion to go by, the top.
  const glm::vec2 back =
      glm::length(motion) > 1e-4f ? -glm::normalize(motion) : glm::vec2(0.0f, 1.0f);
  // `back` has unit length, so t is a distance. In wood from (0, 0) to (2, 1), with the middle at
  // (1, 0.8) and motion down to the right, the left face is 1.41 away and the top 0.28: the top
  // wins and the entry is (0.8, 1).
  float nearest = std::numeric_limits<float>::infinity();
  glm::vec2 face(0.0f, 1.0f);  // outward normal
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(back[axis]) < 1e-6f) continue;
    const float bound = back[axis] > 0.0f ? woodMax[axis] : woodMin[axis];
    // Rounding can put the point a hair beyond the face; the floor of 0 keeps the entry from
    // moving forward.
    const float t = std::max((bound - inside[axis]) / back[axis], 0.0f);
    if (t < nearest) {
      nearest = t;
      face = glm::vec2(0.0f);
      face[axis] = back[axis] > 0.0f ? 1.0f : -1.0f;
    }
  }
  glm::vec2 entry = inside + back * (std::isfinite(nearest) ? nearest : 0.0f);
  entry = glm::clamp(entry, woodMin, woodMax);

  const glm::vec2 into = -face;
  // Signed angle from straight-in to the blade, counterclockwise positive, the same sense Rotated
  // turns. A blade lying flat along +x on a top face gives 90 degrees.
  const float lean = std::atan2(Cross(into, kept.direction), glm::dot(into, kept.direction));
  const float limit = glm::radians(maxLean);
  const float depth = glm::dot(tip - entry, into);
  // Depth is measured square to the face, so it alone would accept a tip that has come out through
  // a side.
  const bool tipInWood =
      glm::all(glm::greaterThanEqual(tip, woodMin)) && glm::all(glm::lessThanEqual(tip, woodMax));
  if (tipInWood && std::abs(lean) <= limit && depth >= minDepth && depth <= maxDepth) return kept;
  const float leaned = std::clamp(lean, -limit, limit);
  const glm::vec2 direction = Rotated(into, leaned);
  const float wanted = std::clamp(depth, minDepth, maxDepth);
  // Dividing by the cosine turns depth into length along the blade. The flat blade, cut to a 30
  // degree lean and a depth of 0.2, points along (0.5, -0.87) with its tip 0.23 from the entry.
  // The limit must stay below 90 degrees, where the cosine reaches 0.
  return {entry + direction * (wanted / std::cos(leaned)), direction};
}

void KnifeLook::Start() {
  if (model) {
    neutralPosition_ = model->transform().localPosition();
    neutralRotation_ = model->transform().localRotation();
  }
  // A body already kinematic at the start is not taken for a fresh stick.
  wasStuck_ = body && body->isKinematic();
  if (!blade) return;
  const engine::Ref<KnifeLook> self(this);
  subscription_ = blade->TriggerEnterEvent.Subscribe([self](engine::Collider& other) {
    // The first wood entered in a frame is kept; later ones are ignored until LateUpdate clears
    // it.
    if (!self || self->woodThisFrame_) return;
    if (other.gameObject().layer() == engine::LayerMask::NameToLayer(Layers::Default) &&
        !other.isTrigger())
      self->woodThisFrame_ = engine::Ref<engine::Collider>(&other);
  });
}

void KnifeLook::OnDestroy() {
  if (blade) blade->TriggerEnterEvent.Unsubscribe(subscription_);
}

void KnifeLook::LateUpdate() {
  if (!body || !model) return;
  const bool stuck = body->isKinematic();
  // A body that turns kinematic with no wood recorded keeps its own look, and as posed_ stays
  // false its release is not blended either.
  if (stuck && !wasStuck_ && woodThisFrame_) {
    Stick(*woodThisFrame_);
  } else if (!stuck && wasStuck_ && posed_) {
    posed_ = false;
    releasing_ = true;
    releaseElapsed_ = 0.0f;
  }
  wasStuck_ = stuck;
  woodThisFrame_ = {};
  // Left alone while stuck, so Stick gets the velocity of the flight that has just ended.
  if (!stuck) motion_ = body->velocity();

  if (!releasing_) return;
  releaseElapsed_ += engine::Time::deltaTime();
  const float k = releaseTime > 0.0f ? std::min(releaseElapsed_ / releaseTime, 1.0f) : 1.0f;
  // Fast first, then slowing: halfway through the release time the model is already 75% back.
  const float eased = 1.0f - (1.0f - k) * (1.0f - k);
  engine::Transform& look = model->transform();
  look.SetLocalPosition(glm::mix(posedPosition_, neutralPosition_, eased));
  look.SetLocalRotation(glm::slerp(posedRotation_, neutralRotation_, eased));
  if (k >= 1.0f) releasing_ = false;
}

void KnifeLook::Stick(const engine::Collider& wood) {
  const engine::Transform& knife = body->transform();
  const glm::vec3 guard = knife.TransformPoint({0.0f, guardY, 0.0f});
  const glm::vec3 tip = knife.TransformPoint({0.0f, tipY, 0.0f});
  const engine::Bounds bounds = wood.bounds();
  const StuckPose pose = FitStuckPose(glm::vec2(guard), glm::vec2(tip), glm::vec2(motion_),
                                      glm::vec2(bounds.min()), glm::vec2(bounds.max()));
  // Stops a release still running, which would otherwise overwrite the new pose later in the same
  // LateUpdate.
  releasing_ = false;
  // The model's own frame has the blade along +y from the tip: turn it so -y runs along the pose.
  const float angle = std::atan2(pose.direction.x, -pose.direction.y);
  const glm::quat world = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
  // The model is a child of the knife, so the knife's own rotation is taken out to make the world
  // pose local.
  posedRotation_ = glm::inverse(knife.rotation()) * world;
  // The pose is flat in x-y; the real tip supplies z, so the model does not shift in depth.
  posedPosition_ = knife.InverseTransformPoint({pose.tip.x, pose.tip.y, tip.z});
  engine::Transform& look = model->transform();
  look.SetLocalPosition(posedPosition_);
  look.SetLocalRotation(posedRotation_);
  posed_ = true;
}

}  // namespace Qivo
