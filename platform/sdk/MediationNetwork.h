#pragma once
// MediationNetwork: the outside ad mediation network (IronSource) as the game's ad adapters see
// it: exactly the operations they call and the reports they listen to. Reports arrive on the
// main thread, in a later frame than the request they answer, never from inside the request.
//
// `MediationNetwork::Get()` is the current world's network. Unless a test installed its own
// (TestMediationNetwork::Install, or world.AddSystem of a double before the first call), it is
// the desktop test network set from the launch options (--ad-network, --headless).
//
// What the game relies on: one closed report per shown interstitial or rewarded video; the
// rewarded report before, or at most 1 s after, that closed report; availability that is true
// only when a rewarded video can be shown now.

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdReport {
  Ready,
  LoadFailed,
  ShowSucceeded,
  ShowFailed,
  Clicked,
  Closed,
  Rewarded,
  Impression,
};
// Trace names: "banner", "interstitial", "rewarded"; "ready", "load_failed", "show_succeeded",
// "show_failed", "clicked", "closed", "rewarded", "impression".
const char* ToText(AdKind kind);
const char* ToText(AdReport report);

struct MediationError {
  int code = 0;
  std::string description;
};

// The network's placement a rewarded report names (not the game's own placement names).
struct MediationPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

// One ad seen by the player (an impression) as the network reports it, with what it earned.
// The analytics service subscribes to them for the revenue; the rewarded-video adapter only
// learns from them that its video is on screen.
struct MediationImpressionData {
  std::string adUnit;        // the network's unit name: "banner", "interstitial", "rewardedvideo"
  std::string adNetwork;     // the ad source that filled it
  std::string instanceName;  // that source's line item
  std::string placement;     // the network's placement
  double revenue = 0.0;      // US dollars for this one impression
  std::string precision;     // how the revenue is known: "BID", "RATE" or "ESTIMATED"
};

class MediationNetwork : public FrameSystem {
 public:
  // The network's own unit names, one per ad format.
  static constexpr std::string_view kBannerUnit = "banner";
  static constexpr std::string_view kInterstitialUnit = "interstitial";
  static constexpr std::string_view kRewardedVideoUnit = "rewardedvideo";
  // Height in pixels of the standard banner.
  static constexpr float kStandardBannerHeight = 50.0f;

  MediationNetwork() : life_(std::make_shared<detail::Life>()) {}
  ~MediationNetwork() override { life_->alive = false; }

  // The current world's network, adding the desktop test network on first use.
  static MediationNetwork& Get();
  // The ad format a unit name stands for; false for a name the network does not know.
  static bool KindOfUnit(std::string_view adUnit, AdKind& kind);

  // Starts the network for these units (the game passes one a call).
  virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  // A banner of the standard size at the bottom of the screen, shown once it has loaded.
  virtual void LoadBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;

  virtual void ShowRewardedVideo() = 0;
  // True only when a rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() = 0;

  // Reports.
  Event<> onBannerAdLoaded;
  Event<const MediationError&> onBannerAdLoadFailed;
  Event<> onBannerAdClicked;
  Event<> onInterstitialAdReady;
  Event<const MediationError&> onInterstitialAdLoadFailed;
  Event<> onInterstitialAdShowSucceeded;
  Event<const MediationError&> onInterstitialAdShowFailed;
  Event<> onInterstitialAdClicked;
  Event<> onInterstitialAdClosed;
  Event<const MediationError&> onRewardedVideoAdShowFailed;
  Event<const MediationPlacement&> onRewardedVideoAdClicked;
  Event<> onRewardedVideoAdClosed;
  Event<const MediationPlacement&> onRewardedVideoAdRewarded;
  // An ad of any format was seen: a shown interstitial or rewarded video, a banner on screen.
  Event<const MediationImpressionData&> onImpressionDataReady;

  // Reads as dead once the network (and so its world) is gone.
  const std::shared_ptr<detail::Life>& life() const { return life_; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// A handle on one network that reads as null once the network has gone with its world.
class MediationNetworkRef {
 public:
  MediationNetworkRef() = default;
  explicit MediationNetworkRef(MediationNetwork& network)
      : network_(&network), life_(network.life()) {}

  MediationNetwork* get() const {
    const std::shared_ptr<detail::Life> life = life_.lock();
    return life && life->alive ? network_ : nullptr;
  }

 private:
  MediationNetwork* network_ = nullptr;
  std::weak_ptr<detail::Life> life_;
};

// One client's subscriptions to a network's reports, removed together by Clear or on
// destruction; harmless when the network has already gone with its world.
class MediationSubscriptions {
 public:
  MediationSubscriptions() = default;
  ~MediationSubscriptions() { Clear(); }
  MediationSubscriptions(const MediationSubscriptions&) = delete;
  MediationSubscriptions& operator=(const MediationSubscriptions&) = delete;

  template <class... Args>
  void Add(MediationNetwork& network, Event<Args...> MediationNetwork::*report,
           std::type_identity_t<std::function<void(Args...)>> handler) {
    Event<Args...>& event = network.*report;
    const EventToken token = event.Subscribe(std::move(handler));
    std::weak_ptr<detail::Life> life = network.life();
    removers_.push_back([life, &event, token] {
      if (auto alive = life.lock(); alive && alive->alive) event.Unsubscribe(token);
    });
  }
  void Clear() {
    for (auto& remove : removers_) remove();
    removers_.clear();
  }
  bool empty() const { return removers_.empty(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace engine
