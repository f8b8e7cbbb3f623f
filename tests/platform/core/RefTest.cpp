/*
 * Covers what happens to handles and bound callbacks once their object is destroyed. DeadCounter
 * supplies an expired Ref, which the tests read, dereference with the checks on, and dereference
 * with them off. The later tests wrap Counter members with IfAlive and call them directly or
 * through a delayed tween, using the calls list to see which ones got through.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/IfAlive.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

struct Counter : engine::Component {
  // Not owned, and null until a test sets it; Hit and Add need it set before they are called.
  std::vector<std::string>* calls = nullptr;
  void Hit() { calls->push_back("hit"); }
  void Add(const std::string& what, int n) { calls->push_back(what + std::to_string(n)); }
  int value = 7;
};

class RefTest : public test::EngineTest {
 protected:
  // A counter whose object is destroyed by the end of the frame.
  engine::Ref<Counter> DeadCounter() {
    GameObject* go = GameObject::Create("doomed");
    engine::Ref<Counter> ref(go->AddComponent<Counter>());
    engine::Destroy(go);
    StepFrames(1);
    return ref;
  }
  std::vector<std::string> calls;
};

using RefDeathTest = RefTest;

TEST_F(RefDeathTest, DereferencingADeadRefStopsTheTestProgramNamingTheType) {
  ASSERT_TRUE(engine::RefChecksEnabled()) << "the test program runs with the checks on";
  const engine::Ref<Counter> dead = DeadCounter();
  ASSERT_TRUE(dead.expired());
  // EXPECT_DEATH runs the statement in a child process and matches its error output against the
  // pattern, so the fixture here carries on afterwards.
  EXPECT_DEATH((void)dead->value, "dead Ref dereferenced.*Counter");
  EXPECT_DEATH((void)(*dead).value, "dead Ref dereferenced.*Counter");
}

TEST_F(RefTest, ReadingADeadOrEmptyRefAndDereferencingALiveOneAreFine) {
  const engine::Ref<Counter> dead = DeadCounter();
  EXPECT_EQ(dead.get(), nullptr);
  EXPECT_FALSE(dead);
  const engine::Ref<Counter> empty;
  EXPECT_EQ(empty.operator->(), nullptr) << "an empty handle was never set: not a dead one";
  GameObject* go = GameObject::Create("alive");
  const engine::Ref<Counter> live(go->AddComponent<Counter>());
  EXPECT_EQ(live->value, 7);
}

TEST_F(RefTest, WithTheChecksOffADeadRefReadsNullAsTheShippedGameDoes) {
  const engine::Ref<Counter> dead = DeadCounter();
  engine::SetRefChecks(false);
  Counter* target = dead.operator->();
  // The switch is global, so it goes back on before the assertion, leaving later tests with the
  // checks enabled.
  engine::SetRefChecks(true);
  EXPECT_EQ(target, nullptr);
}

TEST_F(RefTest, IfAliveCallsTheMemberWithBoundThenGivenArgumentsWhileTheObjectLives) {
  GameObject* go = GameObject::Create("a");
  Counter* counter = go->AddComponent<Counter>();
  counter->calls = &calls;
  std::function<void()> hit = engine::IfAlive(counter, &Counter::Hit);
  // The bound string fills the first parameter and the caller's int the second, so add(3) records
  // gem3.
  std::function<void(int)> add = engine::IfAlive(counter, &Counter::Add, std::string("gem"));
  hit();
  add(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"hit", "gem3"}));

  engine::Destroy(go);
  StepFrames(1);
  // The wrappers still hold the address of a destroyed component; calling them must do nothing, so
  // the count stays at 2.
  hit();
  add(4);
  EXPECT_EQ(calls.size(), 2u) << "nothing is called on a destroyed object";
}

TEST_F(RefTest, ADelayedCallThroughIfAliveIsDroppedWhenItsObjectGoesFirst) {
  GameObject* kept = GameObject::Create("kept");
  GameObject* gone = GameObject::Create("gone");
  Counter* a = kept->AddComponent<Counter>();
  Counter* b = gone->AddComponent<Counter>();
  a->calls = b->calls = &calls;
  engine::Tweens::DelayedCall(0.1f, engine::IfAlive(a, &Counter::Add, std::string("a"), 1));
  engine::Tweens::DelayedCall(0.1f, engine::IfAlive(b, &Counter::Add, std::string("b"), 2));
  // The object goes at the end of the next frame, well before the 0.1 s delay is up, so of the two
  // pending calls only a1 arrives.
  engine::Destroy(gone);
  AdvanceSeconds(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
}

}  // namespace
