#include "platform/core/Event.h"

#include <gtest/gtest.h>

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
