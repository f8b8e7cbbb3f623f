#pragma once
// Event<Args...>: a multicast callback list. Subscribing returns a token for unsubscribing.
// Handlers may subscribe or unsubscribe (themselves or others) while the event is being invoked:
// handlers added during an invocation first run on the next one; removed ones never run again.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    EventToken token = ++lastToken_;
    entries_.push_back({token, std::move(handler)});
    return token;
  }

  // Removing an unknown or already removed token does nothing.
  void Unsubscribe(EventToken token) {
    for (auto& entry : entries_) {
      if (entry.token == token && entry.handler) {
        entry.handler = nullptr;
        ++dead_;
      }
    }
    Compact();
  }

  bool HasSubscribers() const { return entries_.size() > dead_; }

  void Clear() {
    for (auto& entry : entries_) entry.handler = nullptr;
    dead_ = entries_.size();
    Compact();
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      // Copy: the handler may unsubscribe itself and drop its own state mid-call.
      if (entries_[i].handler) {
        Handler handler = entries_[i].handler;
        handler(args...);
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };

  void Compact() {
    if (depth_ > 0 || dead_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    dead_ = 0;
  }

  std::vector<Entry> entries_;
  EventToken lastToken_ = 0;
  size_t dead_ = 0;
  int depth_ = 0;
};

}  // namespace engine
