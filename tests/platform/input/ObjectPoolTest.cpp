/*
 * Drives the object pool through spawning, despawning and reuse, checking which instance comes
 * back, in what state and after which callbacks. A despawned instance is parked inactive and a
 * later spawn of the same template hands it out again, so the tests compare pointers to tell reuse
 * from a new build. Coins carry a recorder that writes into the fixture's journal, and Take both
 * returns and empties that journal, so each check sees only the calls since the previous one.
 * Delayed despawns progress only as frames are stepped and scaled time passes.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/core/Recorder.h"

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/input/ObjectPool.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;
using Calls = std::vector<std::string>;

// Records the pool's calls next to the ordinary lifecycle ones.
class PoolableRecorder : public test::Recorder, public engine::IPoolable {
 public:
  // The base is initialized first and still needs the label, so it gets the string before the
  // member takes it by move. The journal is kept by pointer and must outlive the component.
  PoolableRecorder(test::Journal& journal, std::string label)
      : Recorder(journal, label), journal_(&journal), label_(std::move(label)) {}
  void OnSpawned() override { journal_->Add(label_, "OnSpawned"); }
  void OnDespawned() override { journal_->Add(label_, "OnDespawned"); }
  // Per-frame hooks would only add noise to the journal.
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}

 private:
  test::Journal* journal_;
  std::string label_;
};

// A base ahead of the engine fixture, so the journal outlives the world whose teardown still
// reports OnDisable and OnDestroy into it.
struct JournalFirst {
  test::Journal journal;
};

class ObjectPoolTest : protected JournalFirst, public test::EngineTest {
 protected:
  // The builder reaches the journal through the captured fixture. Its scale of 2 is the value a
  // reused coin must come back with.
  engine::Template coin{"Coin", [this](GameObject& root) {
                          root.transform().SetLocalScale(glm::vec3(2.0f));
                          root.AddComponent<PoolableRecorder>(journal, "coin");
                        }};
  engine::Template text{"Text", [](GameObject&) {}};
};

TEST_F(ObjectPoolTest, SpawnReusesADespawnedInstanceOfTheSameTemplate) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
  GameObject* first = ObjectPool::Spawn(coin, {1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(ObjectPool::IsSpawned(first));
  EXPECT_EQ(first->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  // Spoils the scale while the coin is in use, so the check after reuse can tell a reset from a
  // value nobody touched.
  first->transform().SetLocalScale(glm::vec3(0.1f));

  ObjectPool::Despawn(first);
  EXPECT_FALSE(ObjectPool::IsSpawned(first));
  EXPECT_FALSE(first->activeSelf());

  // Another template never gets the parked coin.
  GameObject* other = ObjectPool::Spawn(text);
  EXPECT_NE(other, first);

  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  // The position is meant in world space: under a parent at x = 10 the coin must still read x = 4,
  // where a local reading would put it at 14.
  GameObject* second = ObjectPool::Spawn(coin, {4.0f, 5.0f, 6.0f}, turned, parent);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_TRUE(ObjectPool::IsSpawned(second));
  EXPECT_EQ(second->parent(), parent);
  EXPECT_NEAR(glm::distance(second->transform().position(), glm::vec3(4.0f, 5.0f, 6.0f)), 0.0f,
              1e-5f);
  EXPECT_NEAR(glm::dot(second->transform().rotation(), turned), 1.0f, 1e-5f);
  EXPECT_EQ(second->transform().localScale(), glm::vec3(2.0f)) << "the template's scale is back";

  // With the one parked coin in use, the next spawn builds a new one.
  EXPECT_NE(ObjectPool::Spawn(coin), first);
}

TEST_F(ObjectPoolTest, SpawnAndDespawnRunLifecycleAndPoolCallbacksInOrder) {
  GameObject* go = ObjectPool::Spawn(coin);
  EXPECT_EQ(journal.Take(), (Calls{"coin.Awake", "coin.OnEnable", "coin.OnSpawned"}));

  ObjectPool::Despawn(go);
  EXPECT_EQ(journal.Take(), (Calls{"coin.OnDespawned", "coin.OnDisable"}));
  ObjectPool::Despawn(go);
  EXPECT_TRUE(journal.Take().empty()) << "a parked instance is not despawned twice";

  // Reuse enables the same object again, so OnEnable and OnSpawned run but Awake does not.
  EXPECT_EQ(ObjectPool::Spawn(coin), go);
  EXPECT_EQ(journal.Take(), (Calls{"coin.OnEnable", "coin.OnSpawned"}));
}

TEST_F(ObjectPoolTest, AnInstanceDeactivatedByItsUserIsStillParkedAndReactivated) {
  // The coin animation switches its coins off and hands them back only later.
  GameObject* go = ObjectPool::Spawn(coin);
  go->SetActive(false);
  // Drops the calls recorded so far, including any from switching the coin off, so the next check
  // shows what Despawn itself adds. OnDisable is absent there because the coin is already
  // inactive.
  journal.Take();
  ObjectPool::Despawn(go);
  EXPECT_EQ(journal.Take(), (Calls{"coin.OnDespawned"}));
  EXPECT_EQ(ObjectPool::Spawn(coin), go);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(ObjectPoolTest, DelayedDespawnWaitsForScaledTime) {
  StepFrames(1);
  GameObject* go = ObjectPool::Spawn(coin);
  ObjectPool::Despawn(go, 0.5f);
  // 29 frames make about 0.483 s, just short of the delay.
  StepFrames(29);
  EXPECT_TRUE(ObjectPool::IsSpawned(go));
  StepFrames(1);  // 30 frames at 1/60 s: 0.5 s have passed
  EXPECT_FALSE(ObjectPool::IsSpawned(go));
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(ObjectPoolTest, DelayedDespawnStandsStillWhileTimeIsFrozen) {
  GameObject* go = ObjectPool::Spawn(coin);
  ObjectPool::Despawn(go, 0.1f);
  world.clock().SetTimeScale(0.0f);
  // These 30 frames would be 0.5 s at normal speed, five times the delay, yet none of it counts at
  // time scale 0.
  StepFrames(30);
  EXPECT_TRUE(ObjectPool::IsSpawned(go));
  world.clock().SetTimeScale(1.0f);
  AdvanceSeconds(0.1);
  EXPECT_FALSE(ObjectPool::IsSpawned(go));
}

TEST_F(ObjectPoolTest, DelayedDespawnForAnEarlierUseDoesNotCatchTheNextOne) {
  GameObject* go = ObjectPool::Spawn(coin);
  ObjectPool::Despawn(go, 0.2f);
  // Parks the coin at once while the 0.2 s request is still pending. The next spawn returns the
  // same pointer, so the pointer alone cannot tell the old use from the new one; the 0.5 s below
  // runs well past the old deadline.
  ObjectPool::Despawn(go);
  ASSERT_EQ(ObjectPool::Spawn(coin), go);
  AdvanceSeconds(0.5);
  EXPECT_TRUE(ObjectPool::IsSpawned(go));
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(ObjectPoolTest, PooledInstancesDieWithTheirSceneAndAreNotHandedOutAgain) {
  world.RegisterScene("Game", [](engine::Scene&) {});
  world.LoadSceneAsync("Game", engine::LoadSceneMode::Single);
  // The requested load takes effect during this frame, so the coin spawned next belongs to the
  // loaded scene and not to the one before it.
  StepFrames(1);
  // A Ref turns false once its object is destroyed, which makes it usable for the check after the
  // reload, where a raw pointer would dangle.
  Ref<GameObject> parked = ObjectPool::Spawn(coin);
  ObjectPool::Despawn(parked.get());
  ASSERT_TRUE(parked);

  world.LoadSceneAsync("Game", engine::LoadSceneMode::Single);
  StepFrames(1);
  EXPECT_FALSE(parked) << "the parked coin went with the old scene";

  GameObject* fresh = ObjectPool::Spawn(coin);
  ASSERT_NE(fresh, nullptr);
  // The address is not compared with the old coin's, since freed memory may be handed out again;
  // the scene and active state show that this is a live instance.
  EXPECT_EQ(fresh->scene(), &world.activeScene());
  EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(ObjectPoolTest, AParkedInstanceDestroyedByOthersIsSkipped) {
  GameObject* a = ObjectPool::Spawn(coin);
  GameObject* b = ObjectPool::Spawn(coin);
  ObjectPool::Despawn(a);
  ObjectPool::Despawn(b);
  engine::Destroy(b);  // parked last, so it would be handed out first
  // No frame has been stepped since Destroy, so the pool must pass over b as soon as it is marked
  // for destruction.
  EXPECT_EQ(ObjectPool::Spawn(coin), a);
  StepFrames(1);
  // Now a is in use and b is gone, so nothing is parked and a new coin has to be built.
  GameObject* c = ObjectPool::Spawn(coin);
  EXPECT_NE(c, a);
  EXPECT_TRUE(ObjectPool::IsSpawned(c));
}

TEST_F(ObjectPoolTest, DespawningAnObjectThePoolDidNotMakeDestroysItWithAWarning) {
  test::LogCapture log;
  Ref<GameObject> stranger = GameObject::Create("stranger");
  ObjectPool::Despawn(stranger.get());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_TRUE(log.Contains("\"stranger\" was not spawned by the pool"));
  // Destruction completes within a stepped frame, so the Ref is tested only after one.
  StepFrames(1);
  EXPECT_FALSE(stranger);
}

}  // namespace
