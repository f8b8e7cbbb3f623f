#pragma once
// InterstitialAd: the game's handle on the interstitial. It keeps the completion list (called
// once when the ad ends, then cleared), the loaded flag and the reload policy: after creation,
// after every display and after every load failure the retry timer ("InterstitialAd") fetches
// again, 0.1 s at first and longer after each failure in a row. A mediation adapter derives from
// it, adds the network calls to Fetch and Show and calls the protected reports. A show failure
// does not end the ad by itself; the adapter's show time-out does. Log tag "InterstitialAd".

#include "platform/core/Event.h"
#include "services/ads/ExponentialBackoff.h"

#include <memory>
#include <string>
#include <string_view>

namespace Qivo::Ads {

class InterstitialAd {
 public:
  InterstitialAd(std::string adUnit, bool autofetch);
  virtual ~InterstitialAd() = default;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  // Called once when the interstitial ends (closed, or forced to end), then cleared.
  engine::Event<> OnComplete;
  engine::Event<> OnAdClicked;
  engine::Event<> OnAdLoaded;
  engine::Event<> OnAdFailed;

  virtual void Fetch();
  virtual void Show();
  virtual bool IsLoaded();
  virtual void RegisterEvents();
  virtual void UnregisterEvents();
  void Destroy();

  const std::string& adUnit() const { return _adUnit; }
  const ExpBackoff& backoff() const { return *_backoff; }

 protected:
  // Starts the retry timer when auto-fetch is on.
  void AutoFetch();
  // Not loaded any more; the completion list runs once and is cleared; the next fetch is timed.
  void Complete();
  void OnAdLoadedCallback();
  void OnAdClickedCallback();
  void OnAdClosedCallback();
  void OnAdExpiredCallback();
  void OnAdFailedCallback();
  void DebugLog(std::string_view message) const;

  std::string _adUnit;
  bool _loaded = false;
  bool _autofetch;
  std::unique_ptr<ExpBackoff> _backoff;
};

}  // namespace Qivo::Ads
