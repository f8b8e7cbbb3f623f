/*
 * Exercises an event's handler list, chiefly while it is being changed. The first group uses plain
 * tokens, where a handler stays until Unsubscribe or Clear; the second passes kScoped and gets a
 * Subscription that removes the handler when it is destroyed, reset or assigned over. Handlers
 * write to a local list or counter, so the expected value shows who ran and how often.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventTest, AbsentUntilSomethingSubscribes) {
  engine::Event<int> changed;
  EXPECT_FALSE(changed.HasSubscribers());
  auto token = changed.Subscribe([](int) {});
  EXPECT_TRUE(changed.HasSubscribers());
  changed.Unsubscribe(token);
  EXPECT_FALSE(changed.HasSubscribers());
}

TEST(EventTest, HandlersMayUnsubscribeAndSubscribeDuringInvoke) {
  engine::Event<int> ev;
  std::vector<std::string> calls;
  // The handler below captures both tokens by reference, so it sees the values they hold when
  // Invoke runs, after both Subscribe calls have returned.
  engine::EventToken second = 0;
  engine::EventToken first = ev.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    ev.Unsubscribe(first);   // itself
    ev.Unsubscribe(second);  // a later one: must not run this time
    ev.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
  });
  second = ev.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
  ev.Invoke(1);
  ev.Invoke(2);
  // Invoke(1) yields only first1: the second handler is already removed, and the one added
  // meanwhile waits for the next call. Invoke(2) then finds just the added one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "added2"}));
}

TEST(EventTest, ClearDuringInvokeStopsTheRest) {
  engine::Event<> ev;
  int calls = 0;
  ev.Subscribe([&] {
    ++calls;
    ev.Clear();
  });
  ev.Subscribe([&] { ++calls; });
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ev.HasSubscribers());
}

}  // namespace

namespace {

TEST(EventSubscription, UnsubscribesWhenItGoesOutOfScopeOrIsReplaced) {
  engine::Event<int> ev;
  std::vector<int> seen;
  {
    engine::Subscription scoped = ev.Subscribe(engine::kScoped, [&](int v) { seen.push_back(v); });
    EXPECT_TRUE(scoped.active());
    ev.Invoke(1);
  }
  EXPECT_FALSE(ev.HasSubscribers());
  ev.Invoke(2);

  engine::Subscription held = ev.Subscribe(engine::kScoped, [&](int v) { seen.push_back(10 + v); });
  engine::Subscription moved = std::move(held);
  EXPECT_FALSE(held.active());
  ev.Invoke(3);
  // Assigning over an active subscription ends the one it held, so Invoke(4) adds 24 from the new
  // handler and no 14 from the old one.
  moved = ev.Subscribe(engine::kScoped, [&](int v) { seen.push_back(20 + v); });
  ev.Invoke(4);
  moved.Reset();
  ev.Invoke(5);
  EXPECT_EQ(seen, (std::vector<int>{1, 13, 24}));
  EXPECT_FALSE(ev.HasSubscribers());
}

TEST(EventSubscription, ReleaseKeepsTheHandlerAndHandsBackAWorkingToken) {
  engine::Event<> ev;
  int calls = 0;
  engine::EventToken token = 0;
  {
    engine::Subscription s = ev.Subscribe(engine::kScoped, [&] { ++calls; });
    // Release gives up ownership without unsubscribing, so the handler outlives the scope and the
    // token becomes the way to remove it.
    token = s.Release();
    EXPECT_FALSE(s.active());
  }
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  ev.Unsubscribe(token);
  ev.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST(EventSubscription, AHandlerMayEndItsOwnSubscriptionDuringInvoke) {
  engine::Event<> ev;
  std::vector<std::string> calls;
  // Declared ahead of the assignment so that the handler can capture it and reset it from inside
  // its own call.
  engine::Subscription first;
  first = ev.Subscribe(engine::kScoped, [&] {
    calls.push_back("first");
    first.Reset();
  });
  engine::Subscription second = ev.Subscribe(engine::kScoped, [&] { calls.push_back("second"); });
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(EventSubscription, OutlivingTheEventOrFollowingAMovedOneIsSafe) {
  engine::Subscription orphan;
  {
    engine::Event<> ev;
    orphan = ev.Subscribe(engine::kScoped, [] {});
  }
  EXPECT_FALSE(orphan.active());
  orphan.Reset();  // the event is gone: nothing to reach

  int calls = 0;
  engine::Event<> original;
  engine::Subscription s = original.Subscribe(engine::kScoped, [&] { ++calls; });
  engine::Event<> moved = std::move(original);
  moved.Invoke();
  s.Reset();
  moved.Invoke();
  EXPECT_EQ(calls, 1) << "the subscription follows its handler into the moved event";
  EXPECT_FALSE(moved.HasSubscribers());
}

}  // namespace
