/*
 * Steps a seeded world frame by frame and compares particle counts, ages and positions with
 * hand-worked values. MakeBurst starts a system that emits nothing by itself except one burst, so
 * a count can be predicted exactly. Nothing is spawned until the world's next frame, which lets a
 * test adjust settings after the system has started playing and still affect the first burst. From
 * there on a test advances the clock and reads the live particles back.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class ParticleSystemTest : public test::EngineTest {
 protected:
  // A one-shot burst, the shape of a fruit's juice or a gem's sparkle.
  ParticleSystem* MakeBurst(int count, float lifetime, bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Burst");
    // playOnAwake has to be set inside the batch, because OnEnable reads it when the batch ends.
    // The other settings may still change up to the first frame.
    world.BeginBatch();  // settings first, then OnEnable (which plays on awake)
    ParticleSystem* p = go->AddComponent<ParticleSystem>();
    p->settings.loop = false;
    p->settings.duration = 1.0f;
    // No continuous emission, so the burst alone accounts for the particle count.
    p->settings.rateOverTime = 0.0f;
    p->settings.bursts = {{.time = 0.0f, .count = count}};
    p->settings.startLifetime = lifetime;
    p->settings.playOnAwake = playOnAwake;
    world.EndBatch();
    return p;
  }
};

TEST_F(ParticleSystemTest, BurstSpawnsItsCountAndEachDiesAtItsLifetime) {
  ParticleSystem* p = MakeBurst(25, 0.5f);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0) << "particles appear in the system's update";
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 25);
  // The two advances land on either side of the 0.5 s lifetime, at about 0.45 s and then 0.55 s of
  // age.
  AdvanceSeconds(0.45);
  EXPECT_EQ(p->particleCount(), 25);
  AdvanceSeconds(0.1);
  EXPECT_EQ(p->particleCount(), 0);
  AdvanceSeconds(0.5);  // past the duration: nothing left to emit
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleSystemTest, LifetimeRangeAndMaxParticles) {
  ParticleSystem* p = MakeBurst(100, 1.0f);
  p->settings.maxParticles = 40;
  // Changed after the system began to play but before its first frame, so the burst already draws
  // its lifetimes from this range.
  p->settings.startLifetime = {0.2f, 0.8f};
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 40) << "capped";
  for (const Particle& particle : p->particles()) {
    EXPECT_GE(particle.lifetime, 0.2f);
    EXPECT_LE(particle.lifetime, 0.8f);
  }
  // At 0.5 s the range 0.2 to 0.8 is half used up, so some of the 40 are dead and some alive. At
  // 0.85 s even the longest life is over.
  AdvanceSeconds(0.5);
  EXPECT_GT(p->particleCount(), 0);
  EXPECT_LT(p->particleCount(), 40) << "the short-lived ones are gone";
  AdvanceSeconds(0.35);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, RepeatedBurstCyclesAndLoopingDurations) {
  ParticleSystem* p = MakeBurst(0, 10.0f);
  // Cycles fall at 0.1, 0.2 and 0.3 s with 10 particles each, hence 10 and then 30. The loop
  // restarts at 0.5 s, so its first cycle at 0.6 s makes 40. The 10 s lifetime keeps deaths out of
  // the sums.
  p->settings.bursts = {{.time = 0.1f, .count = 10, .cycles = 3, .interval = 0.1f}};
  p->settings.duration = 0.5f;
  p->settings.loop = true;
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 0);
  AdvanceSeconds(0.1);
  EXPECT_EQ(p->particleCount(), 10);
  AdvanceSeconds(0.2);
  EXPECT_EQ(p->particleCount(), 30);
  AdvanceSeconds(0.3);  // the next loop's first cycle at 0.6 s
  EXPECT_EQ(p->particleCount(), 40);
  EXPECT_TRUE(p->isEmitting());
}

TEST_F(ParticleSystemTest, ContinuousRateEmitsPerSecondOverTheDuration) {
  ParticleSystem* p = MakeBurst(0, 10.0f);
  p->settings.rateOverTime = 30.0f;
  AdvanceSeconds(0.5);
  // 30 per second for 0.5 s is 15. At 1.1 s an unlimited system would have reached 33, but
  // emission ends at the 1 s duration with 30. The tolerance of 1 covers where frame boundaries
  // fall.
  EXPECT_NEAR(p->particleCount(), 15, 1);
  AdvanceSeconds(0.6);
  EXPECT_NEAR(p->particleCount(), 30, 1) << "a one-second system without loop stops emitting";
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying()) << "still playing while its particles live";
}

TEST_F(ParticleSystemTest, StopClearAndPlayOnAwakeOff) {
  ParticleSystem* p = MakeBurst(12, 5.0f, /*playOnAwake=*/false);
  StepFrames(2);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
  p->Play();
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 12);
  p->Stop();
  // An explicit Stop ends isPlaying at once, even with particles alive; IsAlive is what still
  // reports them.
  EXPECT_FALSE(p->isPlaying());
  StepFrames(1);
  EXPECT_EQ(p->particleCount(), 12) << "stopping lets the live particles finish";
  EXPECT_TRUE(p->IsAlive());
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
  p->Play();
  StepFrames(1);
  p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, PlayReachesChildSystems) {
  ParticleSystem* parent = MakeBurst(3, 1.0f, false);
  GameObject* child = GameObject::Create("Sparks", &parent->gameObject());
  world.BeginBatch();
  ParticleSystem* sparks = child->AddComponent<ParticleSystem>();
  // The copy carries playOnAwake = false along, so the child can only start through the parent's
  // Play.
  sparks->settings = parent->settings;
  sparks->settings.bursts = {{.time = 0.0f, .count = 7}};
  world.EndBatch();
  parent->Play();
  StepFrames(1);
  EXPECT_EQ(parent->particleCount(), 3);
  EXPECT_EQ(sparks->particleCount(), 7);
  parent->Play(false);  // already playing: no restart, no second burst
  StepFrames(1);
  EXPECT_EQ(parent->particleCount(), 3);
}

TEST_F(ParticleSystemTest, RunsOnScaledTimeWithGravity) {
  ParticleSystem* p = MakeBurst(5, 1.0f);
  p->settings.startSpeed = 0.0f;
  p->settings.gravityModifier = 2.0f;
  p->settings.simulationSpace = ParticleSpace::World;
  StepFrames(1);
  world.clock().SetTimeScale(0.0f);
  // At 60 frames a second this would be 2 s, twice the particles' lifetime, so any ageing would
  // show as a lower count.
  StepFrames(120);
  EXPECT_EQ(p->particleCount(), 5) << "paused time ages nothing";
  world.clock().SetTimeScale(1.0f);
  AdvanceSeconds(0.5);
  // Start speed is 0, so gravity is the whole velocity: 9.81 times 2 for 0.5 s gives about -9.81.
  for (const Particle& particle : p->particles())
    EXPECT_NEAR(particle.velocity.y, -9.81f * 2.0f * 0.5f, 0.05f);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheirObjectWorldOnesStay) {
  ParticleSystem* local = MakeBurst(4, 5.0f);
  ParticleSystem* free = MakeBurst(4, 5.0f);
  free->settings.simulationSpace = ParticleSpace::World;
  // Without a speed of their own, the particles can differ only by how they follow the object's
  // move.
  local->settings.startSpeed = free->settings.startSpeed = 0.0f;
  StepFrames(1);
  local->transform().SetPosition({10, 0, 0});
  free->transform().SetPosition({10, 0, 0});
  const auto worldOf = [](const ParticleSystem& s, const Particle& p) {
    return glm::vec3(s.simulationToWorld() * glm::vec4(p.position, 1.0f));
  };
  for (const Particle& p : local->particles()) EXPECT_GT(worldOf(*local, p).x, 8.0f);
  for (const Particle& p : free->particles()) EXPECT_LT(worldOf(*free, p).x, 2.0f);
}

TEST_F(ParticleSystemTest, OverLifetimeColourAndSize) {
  ParticleSystem* p = MakeBurst(1, 1.0f);
  // Equal start colours leave nothing to chance, so the expected result is exact: green 0.5 times
  // the key's 1.0 stays 0.5. At half the lifetime alpha has faded from 1 to 0.5 and size from 2 to
  // 1.
  p->settings.startColor = p->settings.startColorAlt = {1.0f, 0.5f, 0.0f, 1.0f};
  p->settings.startSize = 2.0f;
  p->settings.colorOverLifetime.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
  p->settings.sizeOverLifetimeEnd = 0.0f;
  StepFrames(1);
  AdvanceSeconds(0.5);
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& particle = p->particles()[0];
  EXPECT_NEAR(p->CurrentColor(particle).w, 0.5f, 0.02f);
  EXPECT_NEAR(p->CurrentColor(particle).y, 0.5f, 1e-5f);
  EXPECT_NEAR(p->CurrentSize(particle), 1.0f, 0.04f);
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
  std::vector<glm::vec3> runs[2];
  for (auto& positions : runs) {
    // Each run builds its own world and destroys it before the next begins, so the seed is all
    // that the two runs share.
    World world(WorldConfig{.seed = 99});
    world.BeginBatch();
    ParticleSystem* p = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    p->settings.shape = ParticleShape::Sphere;
    p->settings.startSpeed = {1.0f, 4.0f};
    world.EndBatch();
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    for (const Particle& particle : p->particles()) positions.push_back(particle.position);
  }
  // Two empty runs would also compare equal, so emptiness is ruled out first.
  ASSERT_FALSE(runs[0].empty());
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
