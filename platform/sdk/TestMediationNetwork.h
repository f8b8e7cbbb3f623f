#pragma once
// TestMediationNetwork: the desktop stand-in for the ad mediation network, the one a player sees
// and the scripted network of the tests. It behaves as its AdNetworkSpec says:
// - a load reports after `latency` seconds: a banner per `banner`, an interstitial filled with
//   chance `fill` (drawn from the world's random numbers only when 0 < fill < 1, so the default
//   spec leaves the game's random sequence alone); rewarded videos load by themselves once their
//   unit is started, again after each show, and retry after `latency` when a load did not fill.
// - a show of a loaded interstitial or rewarded video follows `show`: ok puts a full-window
//   placeholder ad on screen (interstitials report show succeeded in the next frame) that can be
//   closed `duration` seconds later with its close button, or closes by itself then when nobody
//   can click it (headless runs, no pixel-drawing renderer); silent swallows it without a report;
//   fail reports show failed. Showing with nothing loaded, or while another ad is on screen,
//   always reports show failed.
// - a rewarded video reports its reward as `reward` says: just before the close, never, or at a
//   signed offset from the close (a negative one counted from the earliest possible close).
// - a loaded banner is a 50 px strip along the bottom of the window until hidden or destroyed.
// - every ad the player gets to see is reported as an impression (with a made-up revenue): an
//   interstitial right after its show succeeded, a rewarded video in the frame after its show,
//   a banner when it loads while still wanted.
// - clicking the ad or the banner strip reports a click. While a full-window ad is up it takes
//   the pointer (Pointer::SetOverlayUp): no tap on it, nor the one that closes it, reaches the
//   game or its UI.
// Time is the world's unscaled time, sampled at the start of each frame (PollInput): an ad plays
// in real time even while the game has its time scale at 0. Every call is traced as an "ad"
// event and every report as an "ad_report" event (docs/trace.md).
// The consent and pause state are only remembered: this network shows the same ads either way.

#include "platform/sdk/AdNetworkSpec.h"
#include "platform/sdk/MediationNetwork.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class RenderSystem;

struct TestMediationOptions {
  AdNetworkSpec spec;
  // Shown ads close by themselves after `duration` (as they always do when nobody can see them).
  bool closeByItself = false;

  // --ad-network and --headless of the running program. A SPEC the command line should have
  // refused gives the defaults and a warning.
  static TestMediationOptions FromLaunchOptions();
};

class TestMediationNetwork final : public MediationNetwork {
 public:
  TestMediationNetwork(World& world, TestMediationOptions options = {});
  ~TestMediationNetwork() override;

  // Adds a network with this spec to `world`, which must not have one yet (tests call it before
  // the game first asks for its network).
  static TestMediationNetwork& Install(World& world, AdNetworkSpec spec, bool closeByItself = true);

  void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
  void SetConsent(bool consent) override { consent_ = consent; }
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  void LoadBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;
  bool IsRewardedVideoAvailable() override;

  // Frame step 1: due reports go out, shown ads count down, close and take clicks.
  void PollInput() override;

  // The behaviour of requests made from now on (a scripted test changes its mind mid-run).
  void SetSpec(const AdNetworkSpec& spec) { options_.spec = spec; }

  // Read-outs for tests.
  const AdNetworkSpec& spec() const { return options_.spec; }
  bool IsStarted(AdKind kind) const { return started_[static_cast<int>(kind)]; }
  bool consent() const { return consent_; }
  bool paused() const { return paused_; }
  bool interstitialReady() const { return interstitialReady_; }
  bool rewardedReady() const { return rewardedReady_; }
  bool bannerVisible() const { return bannerVisible_; }
  // The full-window ad on screen, if any.
  bool IsShowingAd() const { return showing_.has_value(); }
  std::optional<AdKind> showingKind() const;
  // Reports scheduled and not yet sent.
  size_t pendingCount() const { return pending_.size(); }

  // The network's placements, named in the rewarded reports and on the placeholder ad.
  static constexpr std::string_view kInterstitialPlacement = "DefaultInterstitial";
  static constexpr std::string_view kRewardedPlacement = "DefaultRewardedVideo";
  // Who the impression reports say served every ad.
  static constexpr std::string_view kImpressionNetwork = "TestNetwork";
  static constexpr std::string_view kImpressionInstance = "Placeholder";

 private:
  struct Pending {
    double due;          // unscaled time
    int64_t afterFrame;  // never sent in this frame or earlier
    uint64_t order;
    std::function<void()> send;
  };
  struct Showing {
    AdKind kind;
    double shownAt;
    bool rewardSent = false;
    // A press began on the ad: only its release clicks or closes it, not the release of a
    // touch that was already down when the ad appeared (the tap that asked for the ad).
    bool pressedOnAd = false;
  };
  struct DrawState;

  double Now() const;
  void Schedule(double delay, std::function<void()> send);
  void Report(AdKind kind, AdReport report);
  void TraceCall(const char* call, AdKind kind);
  bool Fills();
  void LoadRewardedVideo();
  void BeginShow(AdKind kind);
  void Close();
  void SendReward();
  void FailShow(AdKind kind, std::string why);
  void ReportImpression(AdKind kind);
  // Tells the pointer whether a full-window ad covers the game now, and where the banner is.
  void CoverPointer();
  void HandlePointer();
  void UpdateDrawing();

  World& world_;
  TestMediationOptions options_;
  bool started_[3] = {false, false, false};
  bool consent_ = false;
  bool paused_ = false;
  bool bannerWanted_ = false;
  bool bannerVisible_ = false;
  // The pointer's current touch went down on the banner: only its release clicks it.
  bool bannerPressed_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  bool rewardedLoading_ = false;
  std::optional<Showing> showing_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;

  // What the UI pass draws; the pass holds it weakly, so it draws nothing once we are gone.
  std::shared_ptr<DrawState> draw_;
  RenderSystem* renderSystem_ = nullptr;
  EventToken uiPass_ = 0;
  bool raisePass_ = false;  // a full-window ad began: its pass must draw above the rest
};

}  // namespace engine
