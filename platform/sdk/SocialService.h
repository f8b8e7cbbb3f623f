#pragma once
// SocialService: the outside social-network SDK (Facebook) as the game sees it. The game only
// starts it and waits for its completion; `Social::Init` is the static face game code calls,
// forwarding to the current world's service (the desktop stand-in unless a test registered its
// own first).
//
// DesktopSocialService, the stand-in: Init completes at the start of the next frame (never
// inside the call), traces and logs {"ev":"social","event":"initialized"} (analytics.jsonl), then
// runs the completion. A later Init completes the same way, without a second event.
// Main thread only.

#include "platform/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SocialService : public FrameSystem {
 public:
  // The current world's service (the desktop stand-in on first use).
  static SocialService& Get();

  // Starts the SDK; `onInitialized` (may be empty) runs in a later frame, on the main thread.
  virtual void Init(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
};

struct Social {
  static void Init(std::function<void()> onInitialized) {
    SocialService::Get().Init(std::move(onInitialized));
  }
  static bool IsInitialized() { return SocialService::Get().IsInitialized(); }
};

class DesktopSocialService final : public SocialService {
 public:
  void Init(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  // Completions due this frame run here.
  void PollInput() override;

 private:
  struct Pending {
    int64_t frame;  // the frame Init was called in
    std::function<void()> onInitialized;
  };
  std::vector<Pending> pending_;
  bool initialized_ = false;
};

}  // namespace engine
