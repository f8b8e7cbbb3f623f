#pragma once
// RewardedVideoAd: the game's handle on the rewarded video. Its completion list is called once
// with true when the reward was earned and with false when the video closed without one or could
// not play, then cleared, so the game always learns the outcome. It has the same reload policy
// as the interstitial (retry timer "RewardedVideoAd"), though the adapter turns auto-fetch off
// and asks the network for availability instead. Log tag "RewardedVideoAd".

#include "platform/core/Event.h"
#include "services/ads/ExponentialBackoff.h"

#include <memory>
#include <string>
#include <string_view>

namespace Qivo::Ads {

class RewardedVideoAd {
 public:
  RewardedVideoAd(std::string adUnit, bool autofetch);
  virtual ~RewardedVideoAd() = default;
  RewardedVideoAd(const RewardedVideoAd&) = delete;
  RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

  // Called once with whether the reward was earned, then cleared.
  engine::Event<bool> OnComplete;
  engine::Event<> OnAdLoaded;
  engine::Event<> OnAdFailed;
  engine::Event<> OnAdClicked;

  virtual void Fetch();
  virtual void Show();
  virtual bool IsLoaded();
  virtual void RegisterEvents();
  virtual void UnregisterEvents();
  void Destroy();

  const std::string& adUnit() const { return _adUnit; }
  const ExpBackoff& backoff() const { return *_backoff; }
  // A load is under way.
  bool IsFetching = false;
  // The last show could not play (the network reported a failed show), as opposed to a video
  // that played and closed without its reward.
  bool LastShowFailed() const { return _lastShowFailed; }

 protected:
  void AutoFetch();
  void Complete(bool complete);
  void OnAdLoadedCallback();
  void OnAdFailedCallback(const std::string& errorMsg);
  void OnAdFailedToPlayCallback(const std::string& errorMsg);
  void OnAdExpiredCallback();
  void OnAdClosedCallback();
  void OnAdClickedCallback();
  void OnAdReceivedRewardCallback();
  void DebugLog(std::string_view message) const;

  bool _loaded = false;
  bool _lastShowFailed = false;
  bool _autofetch;
  std::unique_ptr<ExpBackoff> _backoff;
  std::string _adUnit;
};

}  // namespace Qivo::Ads
