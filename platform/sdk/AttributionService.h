#pragma once
// AttributionService: the outside attribution service (Tenjin) as the game sees it: an instance
// for the publisher's API key, initialisation, connect (at start and on every resume), the
// player's opt in or opt out, and custom events by name. GetInstance returns the current world's
// service: the desktop stand-in below unless a test registered its own first.
//
// DesktopAttributionService, the stand-in a player runs:
// - Initialize completes at the start of the next frame, never inside the call; events sent in
//   between are held and go out then, in order.
// - each event sent is traced and appended to analytics.jsonl (EventLog) as
//     {"ev":"attribution","event":"10_games_played"}
//   unless the player opted out: then it is not sent (one info line the first time).
// - an event before Initialize, or a Connect before it, is dropped with a warning.
// - a missing API key, or one that is not 32 upper-case letters and digits, gets one warning at
//   Initialize; the stand-in runs anyway. The key itself is never logged.
// Main thread only.

#include "platform/core/World.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AttributionService : public FrameSystem {
 public:
  // The current world's service for this key (the desktop stand-in on first use).
  static AttributionService& GetInstance(std::string_view apiKey);
  // True for 32 characters of upper-case letters and digits, the shape the service issues.
  static bool IsWellFormedApiKey(std::string_view apiKey);

  // Starts the service with the key; it is ready in a later frame.
  virtual void Initialize(std::string_view apiKey) = 0;
  virtual void Connect() = 0;
  virtual void OptIn() = 0;
  virtual void OptOut() = 0;
  virtual void SendEvent(std::string_view eventName) = 0;
};

class DesktopAttributionService final : public AttributionService {
 public:
  enum class State { NotStarted, Starting, Started };

  void Initialize(std::string_view apiKey) override;
  void Connect() override;
  void OptIn() override { optedIn_ = true; }
  void OptOut() override { optedIn_ = false; }
  void SendEvent(std::string_view eventName) override;

  // Initialisation completes here, at the start of the frame after Initialize.
  void PollInput() override;

  State state() const { return state_; }
  // Unset until OptIn or OptOut was called.
  std::optional<bool> optedIn() const { return optedIn_; }
  int connectCount() const { return connects_; }

 private:
  void Send(const std::string& eventName);

  State state_ = State::NotStarted;
  int64_t startFrame_ = 0;
  std::optional<bool> optedIn_;
  int connects_ = 0;
  bool optOutNoted_ = false;
  std::vector<std::string> held_;
};

}  // namespace engine
