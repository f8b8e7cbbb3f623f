#pragma once
// IronSrcRewardedVideo: the rewarded-video placement on the IronSource network. The network
// loads rewarded videos by itself, so auto-fetch is off and availability is asked from the
// network. The outcome is decided after the close report: a reward report that came before it,
// or within 1 s after it (the service object's conditional wait: checked at once, then every
// 0.2 s of game time, five times), completes with true; otherwise with false. A show the network
// cannot play completes with false at once. A show the network never reports back on completes
// anyway, once: 5 s (real time) after the video left the screen (its close report), or after the
// show itself when it never appeared (no impression), without a reward unless one was reported.

#include "platform/sdk/MediationNetwork.h"
#include "services/ads/RewardedVideoAd.h"

#include <memory>
#include <optional>
#include <string>

namespace Qivo::Ads {

class IronSrcRewardedVideo final : public RewardedVideoAd {
 public:
  static constexpr float kLateRewardSeconds = 1.0f;
  static constexpr float kReportTimeoutSeconds = 5.0f;

  // Starts the network for `adUnit` (through the wrapper) and subscribes to its reports.
  IronSrcRewardedVideo(const std::string& appKey, const std::string& adUnit);

  void Show() override;
  bool IsLoaded() override;
  void RegisterEvents() override;
  void UnregisterEvents() override;

  // Back to a fresh process (no reward report held).
  static void ResetForTesting() { reward.reset(); }

 private:
  void OnClosed();
  // The current show's time-out, from now; a later arming replaces it.
  void ArmTimeout();
  void CheckTimeout();

  // The show under way until it has its outcome; `armed` counts the time-outs set for it, so
  // only the last one set counts (an impression sets none: the video is on screen).
  struct ShowWatch {
    uint64_t armed = 0;
  };
  std::shared_ptr<ShowWatch> watch_;

  // The network's reward report for the current video, if one came.
  inline static std::optional<engine::MediationPlacement> reward;

  engine::MediationNetworkRef network_;
  engine::MediationSubscriptions subscriptions_;
  // Watched by a pending late-reward wait.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Qivo::Ads
