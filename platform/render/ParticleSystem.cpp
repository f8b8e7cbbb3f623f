/*
 * Simulates particles on the CPU and decides when new ones are born. Each Update first ages, moves
 * and removes the living, then emits for the time that passed, so a newborn is first moved one
 * step later. Play resets the emission clock, the fractional carry and the burst counters that
 * EmitBetween works from, and new particles go through Spawn, which enforces the limit. The
 * simulation does not ask whether the system is playing, so particles left by Stop or made by Emit
 * live out their time.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/render/LiveList.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Times outside the keys take the nearest end colour. With keys at 0 and 0.5, t = 0.25 gives f =
// 0.5, an even mix. Two keys at one time make a hard step: that exact time takes the first, later
// ones blend from the second.
glm::vec4 ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return glm::mix(keys[i - 1].color, keys[i].color, f);
    }
  }
  return keys.back().color;
}

namespace {

// A constant range uses up no random number, so turning a constant into a range shifts the
// sequence for everything drawn afterwards.
float Draw(RandomGenerator& random, const FloatRange& range) {
  return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

// A uniform height and a uniform angle cover the sphere evenly. z = 0.6 leaves a circle of radius
// 0.8; the max stops rounding from giving the root a negative value.
glm::vec3 RandomUnitVector(RandomGenerator& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::ResetEmission() {
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  burstCyclesDone_.assign(settings.bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (system != this) system->Play(false);
  }
  // A system that has finished emitting but still has particles passes this test and restarts,
  // keeping those particles. Children were handled above, so they start even when this one returns
  // here.
  if (playing_ && emitting_) return;
  // Room for a full system up front, so a running effect never allocates.
  particles_.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
  ResetEmission();
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (withChildren) {
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (system != this) system->Stop(false, behavior);
  }
  playing_ = false;
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (system != this) system->Clear(false);
  }
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

glm::mat4 ParticleSystem::simulationToWorld() const {
  if (settings.simulationSpace == ParticleSpace::World) return glm::mat4(1.0f);
  return transform().localToWorldMatrix();
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
  // A lifetime of zero counts as the end of life, which avoids dividing by zero.
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return p.color * settings.colorOverLifetime.Evaluate(t);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return p.size * glm::mix(settings.sizeOverLifetimeStart, settings.sizeOverLifetimeEnd, t);
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  RandomGenerator& random = gameObject().world().random();
  glm::vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
  if (settings.shape == ParticleShape::Sphere) {
    direction = RandomUnitVector(random);
    // The cube root fills the volume evenly: a value of 0.125 gives half the radius, within which
    // an eighth of the volume lies.
    position = direction * settings.shapeRadius * std::cbrt(random.Value());
  } else {
    // A point on the base disc; the further out, the more the direction leans outwards.
    const float f = std::sqrt(random.Value());
    const float theta = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec2 radial(std::cos(theta), std::sin(theta));
    position = glm::vec3(radial * f * settings.shapeRadius, 0.0f);
    // With an angle of 25 and f = 0.5 the direction leans 12.5 degrees from local +Z.
    const float lean = glm::radians(std::clamp(settings.shapeAngle, 0.0f, 90.0f)) * f;
    direction = glm::vec3(radial * std::sin(lean), std::cos(lean));
  }
  // World-space particles are placed once, at birth, and then ignore the object's movement. The
  // direction is only rotated, so the object's scale does not alter the speed.
  if (settings.simulationSpace == ParticleSpace::World) {
    position = glm::vec3(transform().localToWorldMatrix() * glm::vec4(position, 1.0f));
    direction = transform().rotation() * direction;
  }
  Particle p;
  p.position = position;
  p.velocity = direction * Draw(random, settings.startSpeed);
  p.color = glm::mix(settings.startColor, settings.startColorAlt, random.Value());
  p.size = Draw(random, settings.startSize);
  p.rotation = Draw(random, settings.startRotation);
  p.age = 0.0f;
  p.lifetime = std::max(Draw(random, settings.startLifetime), 0.0f);
  particles_.push_back(p);
}

void ParticleSystem::EmitBetween(float t0, float t1) {
  if (t1 <= t0) return;
  // The carry keeps fractions between steps: at 10 per second and steps of 0.016, six steps reach
  // 0.96 and the seventh reaches 1.12, emitting one and keeping 0.12.
  rateCarry_ += std::max(settings.rateOverTime, 0.0f) * (t1 - t0);
  const int streamed = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(streamed);
  Emit(streamed);
  if (burstCyclesDone_.size() != settings.bursts.size())
    burstCyclesDone_.resize(settings.bursts.size(), 0);
  for (size_t i = 0; i < settings.bursts.size(); ++i) {
    const ParticleBurst& burst = settings.bursts[i];
    int& done = burstCyclesDone_[i];
    // A loop, since one long step can cover several cycles: time 0, interval 0.01 and t1 = 0.016
    // fire two. The counter, not t0, prevents a cycle from firing twice.
    while (done < burst.cycles &&
           burst.time + static_cast<float>(done) * burst.interval < t1 + Clock::kEpsilon) {
      Emit(burst.count);
      ++done;
    }
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;

  glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f) * settings.gravityModifier;
  // Local velocities are turned by the object when drawn, so gravity is turned the opposite way
  // first to keep pulling down in the world.
  if (settings.simulationSpace == ParticleSpace::Local)
    gravity = glm::inverse(transform().rotation()) * gravity;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime - Clock::kEpsilon) {
      // The last particle fills the gap, so i stays put to examine it next. This avoids shifting
      // the rest but does not keep their order.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    const float duration = std::max(settings.duration, 0.001f);
    const float end = time_ + dt;
    EmitBetween(time_, std::min(end, duration));
    if (end >= duration) {
      if (settings.loop) {
        // With duration 5, time 4.9 and a step of 0.3, emission covers 4.9 to 5 and then 0 to 0.2.
        // The reset in between rearms the bursts, and time_ must be set after it because it zeroes
        // the clock.
        const float spill = std::fmod(end - duration, duration);
        ResetEmission();
        EmitBetween(0.0f, spill);
        time_ = spill;
      } else {
        emitting_ = false;
        time_ = duration;
      }
    } else {
      time_ = end;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::Add(this);
  // Only this system is started, leaving each child to its own playOnAwake.
  if (settings.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  LiveList<ParticleSystem>::Remove(this);
}

}  // namespace engine
