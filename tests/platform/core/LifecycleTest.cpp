/*
 * Pins down which lifecycle hooks a component receives, in what order and in which frame. Recorder
 * components write label.hook entries into the fixture's journal; a test changes the object tree,
 * steps frames and compares what Take returns. Because Take also empties the journal, a bare call
 * to it discards setup entries before the part under test. Frames last 1/60 s and fixed steps 0.02
 * s, so the number of frames already run decides whether FixedUpdate shows up.
 */
#include "support/EngineTest.h"
#include "tests/platform/core/Recorder.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using Calls = std::vector<std::string>;

// The journal must outlive the world, whose teardown still records OnDisable and OnDestroy.
struct JournalFirst {
  test::Journal journal;
};

// Bases are built in the order listed and destroyed in reverse, so JournalFirst has to stay ahead
// of EngineTest for the journal to outlast the world.
class LifecycleTest : protected JournalFirst, public test::EngineTest {
 protected:
  // Most frames at 60 fps carry a 0.02 s step; tests about other hooks leave those out.
  Calls TakeWithoutFixed() {
    Calls calls = journal.Take();
    std::erase_if(calls, [](const std::string& c) { return c.ends_with(".FixedUpdate"); });
    return calls;
  }
};

TEST_F(LifecycleTest, FirstFramesRunHooksInEngineOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<test::Recorder>(journal, "a");
  EXPECT_EQ(journal.Take(), (Calls{"a.Awake", "a.OnEnable"}));

  StepFrames(1);  // 1/60 s: no fixed step is due yet
  EXPECT_EQ(journal.Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
  StepFrames(1);  // 2/60 s: one 0.02 s step is due, before Update
  EXPECT_EQ(journal.Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdate) {
  // This frame banks 1/60 s before the component exists. The next one reaches 2/60 s, so a fixed
  // step is due in the component's very first frame and Start has to come ahead of it.
  StepFrames(1);
  GameObject* go = GameObject::Create("a");
  go->AddComponent<test::Recorder>(journal, "a");
  journal.Take();
  StepFrames(1);
  EXPECT_EQ(journal.Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<test::Recorder>(journal, "a");
  StepFrames(2);
  EXPECT_TRUE(journal.Take().empty());
  go->SetActive(true);
  // Activation wakes the component at once, within SetActive; no frame is stepped in between.
  EXPECT_EQ(journal.Take(), (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingSkipsAwakeAndStart) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<test::Recorder>(journal, "c");
  StepFrames(1);
  journal.Take();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // The child's own flag stays true; it is disabled through its parent, and OnDisable arrives
  // during SetActive rather than with the next frame.
  EXPECT_EQ(journal.Take(), (Calls{"c.OnDisable"}));
  StepFrames(1);
  EXPECT_TRUE(journal.Take().empty());

  parent->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(TakeWithoutFixed(), (Calls{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooks) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<test::Recorder>(journal, "a");
  r->SetEnabled(false);
  StepFrames(1);
  // Awake and OnEnable already ran inside AddComponent. Start had not, and it stays pending while
  // the component is disabled, which is why it appears after the second OnEnable below.
  EXPECT_EQ(journal.Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(TakeWithoutFixed(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<test::Recorder>(journal, "a");
  engine::Ref<GameObject> ref(go);
  StepFrames(1);
  journal.Take();

  engine::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(journal.Take().empty());
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.expired());
  // The doomed object still gets its Update and LateUpdate in this frame; OnDisable and OnDestroy
  // follow once those are done.
  EXPECT_EQ(TakeWithoutFixed(), (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, RefToAComponentReadsNullOnceItsObjectIsDestroyed) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  engine::Ref<test::Recorder> ref(child->AddComponent<test::Recorder>(journal, "c"));
  engine::Ref<engine::Component> base = ref;
  // Destroying the parent takes the child and its component along, so both handles to that
  // component, the typed one and the one to its base class, read null.
  engine::Destroy(parent);
  StepFrames(1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(base);
  EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOnlyAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<test::Recorder>(journal, "a");
  engine::Destroy(r);
  StepFrames(1);
  EXPECT_EQ(go->GetComponent<test::Recorder>(), nullptr);
  // The component was marked before its first frame, yet it still gets Start and a full round of
  // hooks, because removal waits for the frame's end.
  EXPECT_EQ(journal.Take(), (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                   "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoOnDestroy) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<test::Recorder>(journal, "a");
  engine::Destroy(go);
  StepFrames(1);
  // OnDestroy pairs with Awake: a component that was never woken goes away without either.
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(LifecycleTest, InstantiateWakesTheWholeTreeAfterItIsBuilt) {
  // Starts at -1 so that an Awake that never ran can be told from one that saw no children.
  int childrenSeenInAwake = -1;
  struct Probe : engine::Component {
    explicit Probe(int* seen) : seen(seen) {}
    void Awake() override { *seen = static_cast<int>(gameObject().childCount()); }
    int* seen;
  };
  engine::Template tmpl{"Piece", [&](GameObject& root) {
                          root.AddComponent<Probe>(&childrenSeenInAwake);
                          GameObject::Create("left", &root);
                          GameObject::Create("right", &root);
                        }};
  GameObject* holder = GameObject::Create("holder");
  GameObject* piece = engine::Instantiate(tmpl, holder);
  EXPECT_EQ(piece->parent(), holder);
  EXPECT_EQ(piece->name(), "Piece");
  // The probe is added before left and right are created, so waking it inside AddComponent would
  // give 0. Seeing 2 shows that Awake waited for the whole callback.
  EXPECT_EQ(childrenSeenInAwake, 2);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    Spawner(test::Journal& j) : journal(j) {}
    void Update() override {
      if (!spawned) gameObject().AddComponent<test::Recorder>(journal, "late");
      spawned = true;
    }
    test::Journal& journal;
    bool spawned = false;
  };
  GameObject::Create("s")->AddComponent<Spawner>(journal);
  StepFrames(1);
  // Awake and OnEnable run inside AddComponent, even in the middle of the Update pass, but the
  // newcomer gets no Start, Update or LateUpdate until the next frame.
  EXPECT_EQ(journal.Take(), (Calls{"late.Awake", "late.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(journal.Take(),
            (Calls{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

}  // namespace
