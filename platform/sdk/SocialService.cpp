/*
 * Finds or creates the world's social service and completes its start-up requests one frame late.
 * Init only queues the callback with the current frame number. The per-frame poll later takes out
 * the older requests and runs them in call order.
 */
#include "platform/sdk/SocialService.h"

#include "platform/core/Log.h"
#include "platform/sdk/EventLog.h"

namespace engine {

SocialService& SocialService::Get() {
  World& world = World::Current();
  if (SocialService* service = world.GetSystem<SocialService>()) return *service;
  return world.AddSystem<DesktopSocialService>();
}

void DesktopSocialService::Init(std::function<void()> onInitialized) {
  pending_.push_back({World::Current().clock().frameCount(), std::move(onInitialized)});
}

void DesktopSocialService::PollInput() {
  if (pending_.empty()) return;
  const int64_t now = World::Current().clock().frameCount();
  // Taken out first: a completion may call Init again, which then waits for the next frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Strictly older: a call made in this frame, even before this poll, waits for the next one.
    if (it->frame < now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& call : due) {
    if (!initialized_) {
      // Set before the callbacks run, so they already see the service as initialised.
      initialized_ = true;
      LogInfo("Social", "social SDK initialised");
      EventLog::Record("social", {{"event", "initialized"}});
    }
    if (call.onInitialized) call.onInitialized();
  }
}

}  // namespace engine
