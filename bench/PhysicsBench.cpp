// What our physics layer costs on top of Bullet: 200 unit boxes dropped in two layers onto a
// floor and simulated for 600 fixed steps (12 s: falling, piling up, settling, sleeping), once
// through the engine (World frames, Rigidbody and BoxCollider components, contact tracking and
// event delivery) and once as the same bodies in a bare Bullet world. Only the steps are timed.
// The bare run needs the Bullet headers on the benchmark's include path; without them it reports
// an error instead of a time.

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>
#define KNIFE_BENCH_HAS_BULLET 1
#endif

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBoxes = 200;
constexpr int kSteps = 600;

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// A 10 x 10 grid, twice, the upper layer shifted and turned so that it lands on edges and tips.
std::vector<Pose> StartPoses() {
  std::vector<Pose> poses;
  for (int i = 0; i < kBoxes; ++i) {
    const int layer = i / 100;
    const int cell = i % 100;
    const float shift = 0.4f * static_cast<float>(layer);
    const glm::vec3 position(-6.0f + 1.3f * static_cast<float>(cell % 10) + shift,
                             0.6f + 1.6f * static_cast<float>(layer),
                             -6.0f + 1.3f * static_cast<float>(cell / 10) + shift);
    const glm::quat rotation =
        glm::angleAxis(glm::radians(static_cast<float>(layer * (15 + cell % 7 * 5))),
                       glm::normalize(glm::vec3(1.0f, 0.3f, 0.5f)));
    poses.push_back({position, rotation});
  }
  return poses;
}

void BM_Physics_OurLayer(benchmark::State& state) {
  const std::vector<Pose> poses = StartPoses();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40.0f, 1.0f, 40.0f));
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* box =
          engine::GameObject::Create(std::string("box").append(std::to_string(i)));
      box->transform().SetPosition(poses[i].position);
      box->transform().SetRotation(poses[i].rotation);
      box->AddComponent<engine::BoxCollider>();
      box->AddComponent<engine::Rigidbody>();
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*world);
    physics.SyncTransforms();
    state.ResumeTiming();

    for (int step = 0; step < kSteps; ++step) world->Frame(engine::Clock::kFixedDeltaTime);

    state.PauseTiming();
    if (physics.stepCount() != kSteps)
      state.SkipWithError("frames did not map one to one to steps");
    world.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_Physics_OurLayer)->Unit(benchmark::kMillisecond);

#ifdef KNIFE_BENCH_HAS_BULLET

// The bare world owns everything it was given, in the order Bullet needs them torn down.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(20.0f, 0.5f, 20.0f)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit BareWorld(const std::vector<Pose>& poses) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0.0f, nullptr, &floorShape);
    floorInfo.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
    world.addRigidBody(bodies.back().get());
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (const Pose& pose : poses) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      info.m_startWorldTransform = btTransform(
          btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
          btVector3(pose.position.x, pose.position.y, pose.position.z));
      // The same sleeping thresholds as the engine's bodies, so both settle alike.
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~BareWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
};

void BM_Physics_BareBullet(benchmark::State& state) {
  const std::vector<Pose> poses = StartPoses();
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareWorld>(poses);
    state.ResumeTiming();

    for (int step = 0; step < kSteps; ++step) bare->world.stepSimulation(0.02f, 0);

    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}

#else

void BM_Physics_BareBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.SkipWithError("Bullet headers are not on the benchmark's include path");
    break;
  }
}

#endif

BENCHMARK(BM_Physics_BareBullet)->Unit(benchmark::kMillisecond);

}  // namespace
