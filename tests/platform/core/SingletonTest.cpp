/*
 * Checks how Singleton finds, creates and forgets its instance. Instance() first takes a component
 * that already exists and otherwise adds one to a persistent object named Singleton, making that
 * object if there is none. The tests then remove the instance by a scene load, by Destroy or by
 * ending its world, and ask again. Ref handles and instance ids show whether the answer is the old
 * component or a new one.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

class Service : public engine::Singleton<Service> {
 public:
  // Counts wake-ups, so a test can see that Instance() neither wakes a component twice nor leaves
  // it asleep.
  void Awake() override { ++awakeCalls; }
  int awakeCalls = 0;
};

class OtherService : public engine::Singleton<OtherService> {};

// Reads its own Instance while being created, as a component's Awake may.
class SelfReader : public engine::Singleton<SelfReader> {
 public:
  void Awake() override { seenInAwake = Instance(); }
  SelfReader* seenInAwake = nullptr;
};

class SingletonTest : public test::EngineTest {
 protected:
  // Walks the whole tree under each root the world reports, so it catches duplicates at any depth,
  // including on the persistent object.
  int ObjectsNamed(std::string_view name) {
    int count = 0;
    world.ForEachRoot([&](engine::GameObject& root) {
      root.ForEachInHierarchy([&](engine::GameObject& go) {
        if (go.name() == name) ++count;
      });
    });
    return count;
  }
  // Registers two empty scenes and makes "A" the loaded one.
  void LoadFirstScene() {
    world.RegisterScene("A", [](engine::Scene&) {});
    world.RegisterScene("B", [](engine::Scene&) {});
    world.LoadSceneAsync("A", engine::LoadSceneMode::Single);
    StepFrames(1);
    ASSERT_EQ(world.activeScene().name(), "A");
  }
  void LoadSecondScene() {
    auto op = world.LoadSceneAsync("B", engine::LoadSceneMode::Single);
    // The load must be finished before the checks, as objects of the old scene are still there
    // until then.
    StepFrames(2);
    ASSERT_TRUE(op->isDone());
    ASSERT_EQ(world.activeScene().name(), "B");
  }
};

TEST_F(SingletonTest, FindsAComponentPlacedInTheSceneAndLeavesItThere) {
  engine::GameObject* placed = engine::GameObject::Create("Controller");
  Service* existing = placed->AddComponent<Service>();

  EXPECT_EQ(Service::Instance(), existing);
  EXPECT_EQ(placed->scene(), &world.activeScene());
  // Finding the placed component must not create the shared object as a side effect.
  EXPECT_EQ(ObjectsNamed("Singleton"), 0);
  EXPECT_EQ(existing->awakeCalls, 1);
}

TEST_F(SingletonTest, CreatesItOnAPersistentSingletonObjectOnce) {
  Service* created = Service::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject().name(), "Singleton");
  EXPECT_EQ(created->gameObject().scene(), &world.persistentScene());
  EXPECT_EQ(created->awakeCalls, 1);

  EXPECT_EQ(Service::Instance(), created);
  EXPECT_EQ(engine::FindObjectsOfType<Service>().size(), 1u);
  EXPECT_EQ(ObjectsNamed("Singleton"), 1);
}

TEST_F(SingletonTest, CreatedInstanceSurvivesASingleModeSceneLoad) {
  LoadFirstScene();
  Service* created = Service::Instance();
  const engine::Ref<Service> handle(created);

  LoadSecondScene();
  ASSERT_TRUE(handle);
  // The created component sits in the persistent scene, so a Single load leaves it alone and the
  // same pointer comes back.
  EXPECT_EQ(Service::Instance(), created);
}

TEST_F(SingletonTest, SceneComponentGoesWithItsSceneAndIsLookedUpAgain) {
  LoadFirstScene();
  Service* placed = engine::GameObject::Create("Controller")->AddComponent<Service>();
  // Asking once before the scene change makes the singleton remember this component, so the later
  // call has to notice that it is gone.
  ASSERT_EQ(Service::Instance(), placed);
  const engine::Ref<Service> handle(placed);

  LoadSecondScene();
  EXPECT_FALSE(handle);
  Service* replacement = Service::Instance();
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->gameObject().name(), "Singleton");
  EXPECT_EQ(replacement->gameObject().scene(), &world.persistentScene());
}

TEST_F(SingletonTest, ReusesAnExistingObjectNamedSingleton) {
  engine::GameObject* holder = engine::GameObject::Create("Singleton");
  OtherService* other = holder->AddComponent<OtherService>();

  Service* created = Service::Instance();
  EXPECT_EQ(&created->gameObject(), holder);
  // The holder was created in the ordinary scene; reusing it for the singleton also moves it to
  // the persistent one.
  EXPECT_EQ(holder->scene(), &world.persistentScene());
  EXPECT_EQ(ObjectsNamed("Singleton"), 1);
  // Each type keeps its own instance on the shared object.
  EXPECT_EQ(OtherService::Instance(), other);
}

TEST_F(SingletonTest, DestroyedInstanceIsCreatedAgain) {
  Service* first = Service::Instance();
  // Read before the component is destroyed. Ids are compared instead of pointers because a new
  // component may be given the same address.
  const uint64_t firstId = first->instanceId();
  engine::GameObject* holder = &first->gameObject();
  // Destroys the component alone; its object stays, and the replacement is added to that same
  // object.
  engine::Destroy(first);
  StepFrames(1);

  Service* second = Service::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->instanceId(), firstId);
  EXPECT_EQ(&second->gameObject(), holder);
  EXPECT_EQ(engine::FindObjectsOfType<Service>().size(), 1u);
}

TEST_F(SingletonTest, AwakeThatReadsInstanceGetsTheComponentBeingCreated) {
  SelfReader* created = SelfReader::Instance();
  ASSERT_NE(created, nullptr);
  // Awake runs while the outer Instance() call is still creating the component. The nested call
  // must return that component, not start a second creation.
  EXPECT_EQ(created->seenInAwake, created);
  EXPECT_EQ(engine::FindObjectsOfType<SelfReader>().size(), 1u);
}

TEST_F(SingletonTest, InstanceFromAnEarlierWorldIsNotReused) {
  uint64_t earlierId = 0;
  {
    // A second world lives in this scope beside the fixture's own. The service made here dies with
    // it, and the next Instance() call has to produce one that belongs to the fixture's world.
    engine::World earlier;
    earlierId = Service::Instance()->instanceId();
  }
  Service* current = Service::Instance();
  ASSERT_NE(current, nullptr);
  EXPECT_NE(current->instanceId(), earlierId);
  EXPECT_EQ(&current->gameObject().world(), &world);
}

}  // namespace
