#pragma once
// ParticleSystem: bursts and streams of camera-facing quads (fruit juice, sparks, confetti).
// Simulated in Update on the world's scaled time and shared random generator, so headless runs
// repeat; drawn by the render pass in one batch per system. Emission follows the shape's axis
// (the object's +Z for a cone) and the settings below, named as effect designers know them.

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {

// A value drawn uniformly from [min, max] for each particle; one number for a constant.
struct FloatRange {
  FloatRange(float value = 0.0f) : min(value), max(value) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float min, max;
};

struct GradientKey {
  float time;  // 0 at birth, 1 at death
  glm::vec4 color;
};

// Linear blend between keys sorted by time; no keys means white.
struct ColorGradient {
  std::vector<GradientKey> keys{};
  glm::vec4 Evaluate(float t) const;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0.0f;  // seconds into the system's duration
  int count = 30;
  int cycles = 1;
  float interval = 0.01f;  // between cycles
};

struct ParticleSettings {
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  FloatRange startRotation{0.0f};  // degrees, in the picture plane
  glm::vec4 startColor{1.0f};
  glm::vec4 startColorAlt{1.0f};  // each particle takes a random blend of the two
  float gravityModifier = 0.0f;   // times (0, -9.81, 0)
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;

  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts{};

  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half angle, degrees
  float shapeRadius = 1.0f;

  ColorGradient colorOverLifetime{};  // multiplies the start colour
  float sizeOverLifetimeStart = 1.0f;
  float sizeOverLifetimeEnd = 1.0f;

  std::shared_ptr<Texture> texture{};  // null: a soft round spot
  bool additive = false;
};

struct Particle {
  glm::vec3 position;  // in the simulation space
  glm::vec3 velocity;
  glm::vec4 color;  // start colour
  float size;       // start size
  float rotation;   // degrees
  float age;
  float lifetime;
};

class ParticleSystem : public Component {
 public:
  ParticleSettings settings;

  // Starts emitting from the beginning of the duration; nothing when already playing.
  // `withChildren` also plays the systems below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes the live particles; emission state is unchanged.
  void Clear(bool withChildren = true);
  // Spawns `count` particles now, playing or not (up to maxParticles).
  void Emit(int count);

  // Playing: started and either still emitting or with particles left. Stop ends it at once.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Particles remain, or more will come.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current loop of the duration.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Maps particle positions to the world (identity for world-space systems).
  glm::mat4 simulationToWorld() const;
  // Colour and size of a particle now, after the over-lifetime settings.
  glm::vec4 CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Spawn();
  void EmitBetween(float t0, float t1);
  void ResetEmission();

  std::vector<Particle> particles_;
  std::vector<int> burstCyclesDone_;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
