#pragma once
// Event<Args...>: a multicast callback list. Subscribing returns a token for unsubscribing, or,
// in the scoped form, a Subscription that unsubscribes when it goes out of scope.
// Handlers may subscribe or unsubscribe (themselves or others) while the event is being invoked:
// handlers added during an invocation first run on the next one; removed ones never run again.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

namespace detail {
// How a subscription reaches its event. The event clears it when it goes (and repoints it when
// it moves), so a subscription that outlives its event does nothing.
struct EventLink {
  void* event = nullptr;
  void (*unsubscribe)(void* event, EventToken token) = nullptr;
};
}  // namespace detail

// Selects the Subscribe form that returns a Subscription.
struct ScopedTag {};
inline constexpr ScopedTag kScoped{};

// One handler's place in an event, removed when the subscription is destroyed, reset or
// assigned another. Move-only. Safe to outlive the event it came from.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept
      : link_(std::move(other.link_)), token_(std::exchange(other.token_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      link_ = std::move(other.link_);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Unsubscribes now; nothing when already done or the event is gone.
  void Reset() {
    if (const std::shared_ptr<detail::EventLink> link = link_.lock(); link && link->event)
      link->unsubscribe(link->event, token_);
    link_.reset();
    token_ = 0;
  }

  // Keeps the handler subscribed for good and hands back its token, for code that unsubscribes
  // by token (or never).
  [[nodiscard]] EventToken Release() {
    link_.reset();
    return std::exchange(token_, 0);
  }

  // True while this still holds a handler in an event that exists.
  bool active() const {
    const std::shared_ptr<detail::EventLink> link = link_.lock();
    return token_ != 0 && link && link->event;
  }

 private:
  template <class...>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventLink> link, EventToken token)
      : link_(std::move(link)), token_(token) {}

  std::weak_ptr<detail::EventLink> link_;
  EventToken token_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copy has the same handlers; the subscriptions keep reaching only the original.
  Event(const Event& other) : entries_(other.entries_), lastToken_(other.lastToken_) {
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
  }
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&& other) noexcept
      : entries_(std::move(other.entries_)),
        lastToken_(other.lastToken_),
        dead_(std::exchange(other.dead_, 0)),
        link_(std::move(other.link_)) {
    if (link_) link_->event = this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Detach();
      entries_ = std::move(other.entries_);
      lastToken_ = other.lastToken_;
      dead_ = std::exchange(other.dead_, 0);
      link_ = std::move(other.link_);
      if (link_) link_->event = this;
    }
    return *this;
  }
  ~Event() { Detach(); }

  EventToken Subscribe(Handler handler) {
    EventToken token = ++lastToken_;
    entries_.push_back({token, std::move(handler)});
    return token;
  }

  // The handler stays subscribed while the returned Subscription lives:
  //   subscription_ = OnGemChanged.Subscribe(engine::kScoped, [this](int gems) { ... });
  [[nodiscard]] Subscription Subscribe(ScopedTag, Handler handler) {
    if (!link_) {
      link_ = std::make_shared<detail::EventLink>();
      link_->event = this;
      link_->unsubscribe = [](void* event, EventToken token) {
        static_cast<Event*>(event)->Unsubscribe(token);
      };
    }
    return Subscription(link_, Subscribe(std::move(handler)));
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

  // Subscriptions to this event do nothing from here on.
  void Detach() {
    if (link_) link_->event = nullptr;
    link_.reset();
  }

  std::vector<Entry> entries_;
  EventToken lastToken_ = 0;
  size_t dead_ = 0;
  int depth_ = 0;
  std::shared_ptr<detail::EventLink> link_;
};

}  // namespace engine
