/*
 * Tests how a world loads, replaces and unloads scenes, and how objects inside them are found,
 * reparented and reordered. The fixture registers scenes A and B, whose callbacks create one named
 * object each, so GameObject::Find tells which scene is present. Loads and unloads return an
 * operation that finishes during a later frame, so a StepFrames call has to come between the
 * request and the checks. The later tests work on trees they build themselves and load nothing.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/core/Recorder.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GameObject;
using engine::LoadSceneMode;

class SceneTest : public test::EngineTest {
 protected:
  // Registering only stores the callbacks; fromA and fromB do not exist until their scene is
  // loaded.
  void SetUp() override {
    world.RegisterScene("A", [](engine::Scene&) { GameObject::Create("fromA"); });
    world.RegisterScene("B", [](engine::Scene&) { GameObject::Create("fromB"); });
  }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto first = world.LoadSceneAsync("A", LoadSceneMode::Single);
  EXPECT_FALSE(first->isDone());
  StepFrames(1);
  ASSERT_TRUE(first->isDone());
  EXPECT_NE(GameObject::Find("fromA"), nullptr);

  GameObject* keeper = GameObject::Create("keeper");
  world.DontDestroyOnLoad(*keeper);
  // Taken while scene A is loaded, so the check below can tell that this very object was
  // destroyed, not merely that the name is no longer found.
  engine::Ref<GameObject> fromA(GameObject::Find("fromA"));

  world.LoadSceneAsync("B", LoadSceneMode::Single);
  StepFrames(1);
  EXPECT_FALSE(fromA);
  EXPECT_EQ(GameObject::Find("fromA"), nullptr);
  EXPECT_NE(GameObject::Find("fromB"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(keeper->scene(), &world.persistentScene());
  EXPECT_EQ(world.activeScene().name(), "B");
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
  world.LoadSceneAsync("A", LoadSceneMode::Single);
  StepFrames(1);
  world.LoadSceneAsync("B", LoadSceneMode::Additive);
  StepFrames(1);
  // An additive load leaves the active scene as it was, and the new object belongs to B, not to
  // the active scene.
  EXPECT_EQ(world.activeScene().name(), "A");
  EXPECT_NE(GameObject::Find("fromA"), nullptr);
  ASSERT_NE(GameObject::Find("fromB"), nullptr);
  EXPECT_EQ(GameObject::Find("fromB")->scene()->name(), "B");

  auto unload = world.UnloadSceneAsync("B");
  StepFrames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_EQ(GameObject::Find("fromB"), nullptr);
  EXPECT_NE(GameObject::Find("fromA"), nullptr);
}

TEST_F(SceneTest, UnknownSceneFailsWithALogLine) {
  test::LogCapture log;
  auto op = world.LoadSceneAsync("Nowhere", LoadSceneMode::Single);
  StepFrames(1);
  // A failed load still completes, so code that waits for isDone does not hang; failed() tells the
  // two outcomes apart.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneTest, SceneTimeRestartsOnSingleLoad) {
  StepFrames(30);
  world.LoadSceneAsync("A", LoadSceneMode::Single);
  StepFrames(1);
  // The 30 frames before the load had brought the scene time to 0.5 s; the load sets it back to 0,
  // and six more frames at 1/60 s make 0.1.
  EXPECT_NEAR(world.clock().timeSinceLevelLoad(), 0.0, 1e-9);
  StepFrames(6);
  EXPECT_NEAR(world.clock().timeSinceLevelLoad(), 0.1, 1e-9);
}

TEST_F(SceneTest, FindSkipsInactiveObjects) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(GameObject::Find("hidden"), hidden);
}

struct Marker : engine::Component {};

TEST_F(SceneTest, ComponentLookupsHonourInactiveFlag) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  auto* marker = leaf->AddComponent<Marker>();
  mid->SetActive(false);

  // The marker's own object is switched on, but its parent mid is not, and that is enough to hide
  // it from a lookup without the flag.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(true), marker);

  auto* top = root->AddComponent<Marker>();
  // The search upward begins at leaf itself. Without the flag the marker there is passed over as
  // inactive and the one on root is found; with it, leaf's own marker comes first.
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), top);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), marker);
  // The path is followed child by child from root, and the inactive mid does not stop it.
  EXPECT_EQ(root->FindChild("mid/leaf"), leaf);
  EXPECT_EQ(root->FindChild("mid/none"), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseAndChildOrder) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("b");
  b->transform().SetPosition({3, 4, 0});
  b->SetParent(a);
  EXPECT_NEAR(b->transform().position().x, 3.0f, 1e-5f);
  // The world x of 3 is kept, so the local one becomes (3 - 10) / 2 = -3.5 under a parent at 10
  // with scale 2.
  EXPECT_NEAR(b->transform().localPosition().x, -3.5f, 1e-5f);
  GameObject* c = GameObject::Create("c", a);
  EXPECT_EQ(a->GetChild(0), b);
  EXPECT_EQ(a->GetChild(1), c);
  EXPECT_EQ(c->siblingIndex(), 1);
}

TEST_F(SceneTest, SetSiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
  struct Case {
    const char* moved;
    int index;
    const char* order;
  };
  // The index is the child's final place, counted with the child itself taken out: moving b to 2
  // leaves acd, and inserting at 2 gives acbd.
  const Case cases[] = {
      {"d", 0, "dabc"},  {"a", 3, "bcda"},  {"b", 2, "acbd"},
      {"c", 0, "cabd"},  {"a", 99, "bcda"},  // clamped to the end
      {"d", -5, "dabc"},                     // and to the front
      {"b", 1, "abcd"},                      // already there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moved) + " to " + std::to_string(c.index));
    GameObject* parent = GameObject::Create("parent");
    for (const char* name : {"a", "b", "c", "d"}) GameObject::Create(name, parent);
    parent->FindChild(c.moved)->SetSiblingIndex(c.index);
    std::string order;
    for (const auto& child : parent->children()) order += child->name();
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(parent->FindChild(c.moved)->parent(), parent);
  }
}

}  // namespace
