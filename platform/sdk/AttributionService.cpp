/*
 * Runs a small state machine that decides whether an attribution event is dropped, held or
 * recorded. Initialize moves it to Starting, and PollInput moves it to Started on a later frame
 * and releases the held events. Send is the common exit for held and direct events, and applies
 * the player's opt-out there.
 */
#include "platform/sdk/AttributionService.h"

#include "platform/core/Log.h"
#include "platform/sdk/EventLog.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kTag = "Attribution";
constexpr size_t kApiKeyLength = 32;
}  // namespace

AttributionService& AttributionService::GetInstance(std::string_view /*apiKey*/) {
  // One service per world, whatever the key: the game has a single publisher account.
  World& world = World::Current();
  if (AttributionService* service = world.GetSystem<AttributionService>()) return *service;
  return world.AddSystem<DesktopAttributionService>();
}

bool AttributionService::IsWellFormedApiKey(std::string_view apiKey) {
  // The length is tested first, so an empty key fails at once; 32 characters with one lower-case
  // letter fail too.
  return apiKey.size() == kApiKeyLength && std::all_of(apiKey.begin(), apiKey.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

void DesktopAttributionService::Initialize(std::string_view apiKey) {
  if (state_ != State::NotStarted) {
    LogWarning(kTag, "the attribution service is already initialised; the second call is ignored");
    return;
  }
  if (apiKey.empty())
    LogWarning(kTag, "the attribution API key is missing; the stand-in runs without it");
  else if (!IsWellFormedApiKey(apiKey))
    LogWarning(kTag,
               "the attribution API key is not 32 upper-case letters and digits; the stand-in "
               "runs anyway");
  state_ = State::Starting;
  startFrame_ = World::Current().clock().frameCount();
}

void DesktopAttributionService::PollInput() {
  // Initialize in frame 10 sets startFrame_ to 10, so a poll in frame 10 does nothing and the one
  // in frame 11 completes the start.
  if (state_ != State::Starting || World::Current().clock().frameCount() <= startFrame_) return;
  state_ = State::Started;
  LogInfo(kTag, "attribution service initialised");
  std::vector<std::string> held;
  // Empties the member before sending, so the loop walks a list that nothing else can change.
  held.swap(held_);
  for (const std::string& eventName : held) Send(eventName);
}

void DesktopAttributionService::Connect() {
  if (state_ == State::NotStarted) {
    LogWarning(kTag, "connect before initialise is ignored");
    return;
  }
  ++connects_;
}

void DesktopAttributionService::SendEvent(std::string_view eventName) {
  switch (state_) {
    case State::NotStarted:
      LogWarning(kTag, "the event " + std::string(eventName) +
                           " is dropped: the service is not initialised");
      return;
    case State::Starting:
      held_.emplace_back(eventName);
      return;
    case State::Started:
      Send(std::string(eventName));
      return;
  }
}

void DesktopAttributionService::Send(const std::string& eventName) {
  // True only for an explicit opt-out; while no choice was made the event is sent. Held events are
  // checked when released, so an opt-out made during Starting covers them.
  if (optedIn_ == false) {
    if (!optOutNoted_) LogInfo(kTag, "the player opted out: attribution events are not sent");
    // Not reset by a later opt-in, so the line above appears once per service.
    optOutNoted_ = true;
    return;
  }
  EventLog::Record("attribution", {{"event", eventName}});
}

}  // namespace engine
