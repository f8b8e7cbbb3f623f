/*
 * Plays the part of an ad network inside the process: it loads, shows, rewards and closes test ads
 * as its options say. Requests change the state at once but queue their reports with a due time.
 * The per-frame poll sends the due reports, then moves the ad on screen along by time or by taps,
 * and last refreshes what is drawn. The queue, the ad on screen and the ready flags are shared by
 * all these steps, and handlers called from the poll may change them by making new requests.
 */
#include "platform/sdk/TestMediationNetwork.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/SdkOptions.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

constexpr const char* kTag = "AdNetwork";

// Error codes in the style of the real network's: not started, no fill, show failure.
constexpr int kErrorNotStarted = 508;
constexpr int kErrorNoFill = 509;
constexpr int kErrorShowFailed = 520;

// What every impression of this network says it earned, in US dollars: made-up but plausible
// figures, so the analytics side has revenue to show.
constexpr double kImpressionRevenue[] = {0.0005, 0.01, 0.02};  // banner, interstitial, rewarded
constexpr std::string_view kBannerPlacement = "DefaultBanner";

// Indexed by the AdKind value, as are the revenue table above and the placements in
// ReportImpression, so all three must keep the order of the enumerators.
constexpr std::string_view kUnitNames[] = {MediationNetwork::kBannerUnit,
                                           MediationNetwork::kInterstitialUnit,
                                           MediationNetwork::kRewardedVideoUnit};

std::string UnitOf(AdKind kind) {
  return std::string(kUnitNames[static_cast<int>(kind)]);
}

}  // namespace

// Owned by the network and seen by the UI pass through a weak pointer. UpdateDrawing fills the
// view and the pass draws from it.
struct TestMediationNetwork::DrawState {
  AdOverlay overlay;
  AdOverlayView view;
};

TestMediationOptions TestMediationOptions::FromLaunchOptions() {
  TestMediationOptions options;
  const SdkOptions& launch = SdkLaunchOptions();
  options.closeByItself = launch.headless;
  const AdNetworkSpecResult parsed = ParseAdNetworkSpec(launch.adNetwork);
  if (parsed.ok()) {
    options.spec = parsed.spec;
  } else {
    // Only the spec falls back to its defaults; the headless choice made above still holds.
    LogWarning(kTag, "--ad-network: " + parsed.error + "; the defaults apply");
  }
  return options;
}

TestMediationNetwork::TestMediationNetwork(World& world, TestMediationOptions options)
    : world_(world), options_(std::move(options)), draw_(std::make_shared<DrawState>()) {
  LogInfo(kTag, "test ad network: " + ToText(options_.spec) +
                    (options_.closeByItself ? " (ads close by themselves)" : ""));
}

// The UI pass only holds `draw_` weakly; the render system may already be gone, so it is not
// touched here.
TestMediationNetwork::~TestMediationNetwork() = default;

// Has to run before anything calls MediationNetwork::Get in this world, since that call would add
// a network of its own.
TestMediationNetwork& TestMediationNetwork::Install(World& world, AdNetworkSpec spec,
                                                    bool closeByItself) {
  assert(world.GetSystem<MediationNetwork>() == nullptr && "the world has an ad network already");
  return world.AddSystem<TestMediationNetwork>(world, TestMediationOptions{spec, closeByItself});
}

std::optional<AdKind> TestMediationNetwork::showingKind() const {
  if (!showing_) return std::nullopt;
  return showing_->kind;
}

// Due times and show times are all taken from this clock, so they can be compared with each other.
double TestMediationNetwork::Now() const {
  return world_.clock().unscaledTime();
}

// Keeps the frame of the request as well as the due time, so even a delay of 0 is not sent before
// a later frame. The running order number separates reports due at the same moment.
void TestMediationNetwork::Schedule(double delay, std::function<void()> send) {
  pending_.push_back({Now() + delay, world_.clock().frameCount(), nextOrder_++, std::move(send)});
}

// Writes the trace line only; the caller raises the matching event itself, after this, so that
// whatever a handler traces comes after its cause.
void TestMediationNetwork::Report(AdKind kind, AdReport report) {
  trace::Emit("ad_report", {{"kind", ToText(kind)}, {"report", ToText(report)}});
}

void TestMediationNetwork::TraceCall(const char* call, AdKind kind) {
  trace::Emit("ad", {{"call", call}, {"kind", ToText(kind)}, {"unit", UnitOf(kind)}});
}

// A fill of 1 or more, or of 0 or less, is settled without drawing a number, so such runs do not
// advance the world's random sequence.
bool TestMediationNetwork::Fills() {
  const double fill = options_.spec.fill;
  if (fill >= 1.0) return true;
  if (fill <= 0.0) return false;
  return world_.random().Value() < static_cast<float>(fill);
}

void TestMediationNetwork::Init(std::string_view /*appKey*/,
                                const std::vector<std::string>& adUnits) {
  for (const std::string& unit : adUnits) {
    AdKind kind;
    if (!KindOfUnit(unit, kind)) {
      trace::Emit("ad", {{"call", "start"}, {"kind", nullptr}, {"unit", unit}});
      LogWarning(kTag, "unknown ad unit \"" + unit + "\" ignored");
      continue;
    }
    TraceCall("start", kind);
    bool& started = started_[static_cast<int>(kind)];
    // Starting a unit again is traced but changes nothing.
    if (started) continue;
    started = true;
    // Only rewarded videos load by themselves; the other two formats wait for a load request.
    if (kind == AdKind::Rewarded) LoadRewardedVideo();
  }
}

void TestMediationNetwork::LoadBanner() {
  TraceCall("load", AdKind::Banner);
  bannerWanted_ = true;
  // Whether the unit was started and fills is settled now, not when the report goes out: a unit
  // started while this request waits still gets the failure.
  const bool started = IsStarted(AdKind::Banner);
  const bool fills = started && options_.spec.bannerFills;
  Schedule(options_.spec.latency, [this, started, fills] {
    if (fills) {
      // A banner hidden while it loaded still reports, but stays off the screen.
      bannerVisible_ = bannerWanted_;
      Report(AdKind::Banner, AdReport::Ready);
      onBannerAdLoaded.Invoke();
      // Read again after the handlers, because one of them may have hidden the banner.
      if (bannerVisible_) ReportImpression(AdKind::Banner);
    } else {
      // A failed reload also takes down a banner that was already showing.
      bannerVisible_ = false;
      Report(AdKind::Banner, AdReport::LoadFailed);
      onBannerAdLoadFailed.Invoke(
          started ? MediationError{kErrorNoFill, "no banner to show"}
                  : MediationError{kErrorNotStarted, "the banner unit was not started"});
    }
  });
}

void TestMediationNetwork::HideBanner() {
  TraceCall("hide", AdKind::Banner);
  // Clearing the wish as well keeps a banner that is still loading from appearing when its report
  // comes.
  bannerWanted_ = false;
  bannerVisible_ = false;
  CoverPointer();
}

void TestMediationNetwork::DestroyBanner() {
  TraceCall("destroy", AdKind::Banner);
  bannerWanted_ = false;
  bannerVisible_ = false;
  CoverPointer();
}

void TestMediationNetwork::LoadInterstitial() {
  TraceCall("load", AdKind::Interstitial);
  const bool started = IsStarted(AdKind::Interstitial);
  // The random draw happens at the request, so draws follow the order of the calls and not that of
  // the reports.
  const bool fills = started && Fills();
  Schedule(options_.spec.latency, [this, started, fills] {
    if (fills) {
      interstitialReady_ = true;
      Report(AdKind::Interstitial, AdReport::Ready);
      onInterstitialAdReady.Invoke();
    } else {
      Report(AdKind::Interstitial, AdReport::LoadFailed);
      onInterstitialAdLoadFailed.Invoke(
          started ? MediationError{kErrorNoFill, "no interstitial to show"}
                  : MediationError{kErrorNotStarted, "the interstitial unit was not started"});
    }
  });
}

void TestMediationNetwork::ShowInterstitial() {
  TraceCall("show", AdKind::Interstitial);
  if (showing_) return FailShow(AdKind::Interstitial, "another ad is on screen");
  if (!interstitialReady_) return FailShow(AdKind::Interstitial, "no interstitial is loaded");
  // Used up in every show mode, the failing and silent ones too, so the game must load again
  // before the next show. The two refusals above leave a loaded interstitial in place.
  interstitialReady_ = false;
  switch (options_.spec.show) {
    case AdShowMode::Ok:
      BeginShow(AdKind::Interstitial);
      // The ad is on screen from this call on, but its reports wait for the next frame, as no
      // report may come from inside a request.
      Schedule(0.0, [this] {
        Report(AdKind::Interstitial, AdReport::ShowSucceeded);
        onInterstitialAdShowSucceeded.Invoke();
        ReportImpression(AdKind::Interstitial);
      });
      break;
    // Nothing appears and nothing is reported, so the game gets no answer to this request.
    case AdShowMode::Silent:
      break;
    case AdShowMode::Fail:
      FailShow(AdKind::Interstitial, "the interstitial could not be shown");
      break;
  }
}

// At most one load is under way, and none starts while a video is ready, so callers may ask
// freely.
void TestMediationNetwork::LoadRewardedVideo() {
  if (rewardedLoading_ || rewardedReady_) return;
  rewardedLoading_ = true;
  const bool fills = Fills();
  Schedule(options_.spec.latency, [this, fills] {
    // Must be cleared before the retry below, or the guard at the top would turn it away. The
    // retry queues a new report instead of looping here, so a fill of 0 tries again after each
    // latency for as long as the network lives.
    rewardedLoading_ = false;
    if (fills) {
      rewardedReady_ = true;
    } else {
      LoadRewardedVideo();  // the network keeps trying by itself
    }
  });
}

void TestMediationNetwork::ShowRewardedVideo() {
  TraceCall("show", AdKind::Rewarded);
  if (showing_) return FailShow(AdKind::Rewarded, "another ad is on screen");
  if (!rewardedReady_) return FailShow(AdKind::Rewarded, "no rewarded video is available");
  rewardedReady_ = false;
  switch (options_.spec.show) {
    case AdShowMode::Ok:
      BeginShow(AdKind::Rewarded);
      // There is no show-succeeded report for rewarded videos; the impression is the sign that the
      // video is on screen.
      Schedule(0.0, [this] { ReportImpression(AdKind::Rewarded); });
      break;
    case AdShowMode::Silent:
      // The ready video has been used up and no close will follow, so the next load starts here.
      // After a normal show, Close starts it.
      LoadRewardedVideo();
      break;
    case AdShowMode::Fail:
      FailShow(AdKind::Rewarded, "the rewarded video could not be shown");
      LoadRewardedVideo();
      break;
  }
}

bool TestMediationNetwork::IsRewardedVideoAvailable() {
  // A loaded video still counts as unavailable while another ad is up, because showing it would
  // fail.
  const bool available = rewardedReady_ && !showing_;
  trace::Emit("ad", {{"call", "available"},
                     {"kind", ToText(AdKind::Rewarded)},
                     {"unit", UnitOf(AdKind::Rewarded)},
                     {"result", available}});
  return available;
}

void TestMediationNetwork::ReportImpression(AdKind kind) {
  const std::string_view placements[] = {kBannerPlacement, kInterstitialPlacement,
                                         kRewardedPlacement};
  const int index = static_cast<int>(kind);
  const MediationImpressionData impression{
      .adUnit = UnitOf(kind),
      .adNetwork = std::string(kImpressionNetwork),
      .instanceName = std::string(kImpressionInstance),
      .placement = std::string(placements[index]),
      .revenue = kImpressionRevenue[index],
      .precision = "ESTIMATED",
  };
  Report(kind, AdReport::Impression);
  onImpressionDataReady.Invoke(impression);
}

// The reason is moved into the queued report, which runs after this call has returned. Only the
// two full-screen formats come here, so what is not an interstitial is a rewarded video.
void TestMediationNetwork::FailShow(AdKind kind, std::string why) {
  Schedule(0.0, [this, kind, why = std::move(why)] {
    Report(kind, AdReport::ShowFailed);
    const MediationError error{kErrorShowFailed, why};
    if (kind == AdKind::Interstitial) {
      onInterstitialAdShowFailed.Invoke(error);
    } else {
      onRewardedVideoAdShowFailed.Invoke(error);
    }
  });
}

void TestMediationNetwork::BeginShow(AdKind kind) {
  showing_ = Showing{kind, Now()};
  // Makes the next UpdateDrawing add the UI pass again.
  raisePass_ = true;
  // Done at once, not left to the end of the poll, so the pointer learns of the ad within the show
  // call.
  CoverPointer();
}

void TestMediationNetwork::CoverPointer() {
  // The ad covers the game: its taps (the one that closes it too) must not reach the game. The
  // banner strip lies over the game's bottom edge the same way: its touches are its own.
  auto* pointer = world_.GetSystem<Pointer>();
  if (!pointer) return;
  // A full-screen ad takes the whole pointer, so the banner's strip is marked only when no such ad
  // is up.
  pointer->SetOverlayUp(showing_.has_value());
  if (bannerVisible_ && !showing_) {
    const ScreenRect strip = AdOverlay::BannerRect({Screen::width(), Screen::height()});
    pointer->SetCoveredArea({strip.x, strip.y}, {strip.width, strip.height});
  } else {
    pointer->ClearCoveredArea();
  }
}

void TestMediationNetwork::SendReward() {
  if (showing_) showing_->rewardSent = true;
  Report(AdKind::Rewarded, AdReport::Rewarded);
  onRewardedVideoAdRewarded.Invoke(
      MediationPlacement{std::string(kRewardedPlacement), "Reward", 1});
}

// Needs an ad on screen, which both callers check. The copy is taken because the state is cleared
// below, and a handler may put another ad in its place before the last lines run.
void TestMediationNetwork::Close() {
  const Showing shown = *showing_;
  const AdNetworkSpec& spec = options_.spec;
  const bool rewarded = shown.kind == AdKind::Rewarded;
  // In this mode the reward comes before the closed report, while the ad still counts as showing.
  if (rewarded && spec.reward == AdRewardMode::Yes && !shown.rewardSent) SendReward();
  // Off the screen before the report: a handler may show the next ad at once.
  showing_.reset();
  CoverPointer();
  Report(shown.kind, AdReport::Closed);
  if (!rewarded) {
    onInterstitialAdClosed.Invoke();
    return;
  }
  onRewardedVideoAdClosed.Invoke();
  // Offsets of 0 or more count from the close: 0 sends the reward right after the closed report,
  // and 0.5 queues it for half a second later. Negative offsets are handled in PollInput while the
  // ad is still up.
  if (spec.reward == AdRewardMode::Offset && spec.rewardOffset >= 0.0 && !shown.rewardSent) {
    if (spec.rewardOffset == 0.0) {
      SendReward();
    } else {
      Schedule(spec.rewardOffset, [this] { SendReward(); });
    }
  }
  LoadRewardedVideo();
}

// A tap is a press and a release that both belong to the same ad. Full-screen ads are looked at
// first, and while one is up the banner takes no taps.
void TestMediationNetwork::HandlePointer() {
  // The raw state: the game's read-outs leave out the touches our ad takes.
  const Pointer* pointer = world_.GetSystem<Pointer>();
  if (!pointer) return;
  const glm::vec2 position = pointer->position();
  const glm::ivec2 screen{Screen::width(), Screen::height()};
  // Remembered so that releasing a press begun before the ad appeared neither clicks nor closes
  // it.
  if (showing_ && pointer->rawPressedThisFrame()) showing_->pressedOnAd = true;
  if (!showing_ && pointer->rawPressedThisFrame())
    bannerPressed_ = bannerVisible_ && AdOverlay::BannerRect(screen).Contains(position);
  if (!pointer->rawReleasedThisFrame()) return;
  if (showing_) {
    if (!showing_->pressedOnAd) return;
    showing_->pressedOnAd = false;
    if (AdOverlay::CloseButtonRect(screen).Contains(position)) {
      // Too early, the close button does nothing, and the tap is not a click either: with a
      // duration of 5, an ad shown at 10 ignores it at 12 and closes from 15 on.
      if (Now() >= showing_->shownAt + options_.spec.duration - Clock::kEpsilon) Close();
      return;
    }
    Report(showing_->kind, AdReport::Clicked);
    if (showing_->kind == AdKind::Interstitial) {
      onInterstitialAdClicked.Invoke();
    } else {
      onRewardedVideoAdClicked.Invoke(
          MediationPlacement{std::string(kRewardedPlacement), "Reward", 1});
    }
    return;
  }
  // The press is forgotten on this release whether or not it hits, so it cannot count twice. The
  // banner is checked again because it may have been hidden since the press.
  if (std::exchange(bannerPressed_, false) && bannerVisible_ &&
      AdOverlay::BannerRect(screen).Contains(position)) {
    Report(AdKind::Banner, AdReport::Clicked);
    onBannerAdClicked.Invoke();
  }
}

void TestMediationNetwork::PollInput() {
  const double now = Now();
  const int64_t frame = world_.clock().frameCount();

  // Due reports, oldest first. Reports scheduled by their handlers wait for a later frame.
  std::vector<Pending> due;
  // Due entries are moved out before any is sent, since handlers can add to the queue, which would
  // upset a loop still walking it.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->afterFrame < frame && it->due <= now + Clock::kEpsilon) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Ordered by due time, not by request: one due at 1.9 goes before one due at 2.0 even if it was
  // asked for later. The order number settles ties.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  // Runs before the ad on screen is looked at, so an ad opened by a handler is already handled
  // below in this same frame.
  for (Pending& report : due) report.send();

  if (showing_) {
    const AdNetworkSpec& spec = options_.spec;
    const double closeAt = showing_->shownAt + spec.duration;
    // A negative offset counts back from the end of the ad: duration 5 and offset -1 reward at 4
    // seconds, while offset -8 is held at 0 and rewards at once. Standing before both ways of
    // closing, this check sends the reward ahead of the closed report even when both fall in one
    // frame.
    if (showing_->kind == AdKind::Rewarded && spec.reward == AdRewardMode::Offset &&
        spec.rewardOffset < 0.0 && !showing_->rewardSent &&
        now + Clock::kEpsilon >=
            showing_->shownAt + std::max(0.0, spec.duration + spec.rewardOffset))
      SendReward();
    if (options_.closeByItself && now + Clock::kEpsilon >= closeAt) {
      Close();
    } else {
      HandlePointer();
    }
  } else {
    HandlePointer();
  }
  // Last, so the picture and the covered area reflect all that the reports and taps of this frame
  // changed.
  UpdateDrawing();
}

void TestMediationNetwork::UpdateDrawing() {
  RenderSystem* renderSystem = world_.GetSystem<RenderSystem>();
  // The pass is added for a render system not seen before, or again when an ad has just opened.
  // The old pass is removed only from the system that gave out its handle.
  if (renderSystem && (renderSystem != renderSystem_ || raisePass_)) {
    // Re-adding the pass puts the ad above every UI pass added since.
    if (renderSystem == renderSystem_) renderSystem->RemoveUiPass(uiPass_);
    renderSystem_ = renderSystem;
    // The weak pointer lets the pass outlive the network: once the state is gone, it draws
    // nothing.
    std::weak_ptr<DrawState> weak = draw_;
    uiPass_ = renderSystem->AddUiPass([weak, renderSystem](ScreenBatch& batch) {
      const std::shared_ptr<DrawState> state = weak.lock();
      if (!state || !renderSystem->drawsPixels()) return;
      state->overlay.Draw(batch, state->view);
    });
  }
  raisePass_ = false;

  // The banner comes and goes with reports and requests, the window with its size: the pointer
  // learns where it lies once a frame, before the next frame's touches.
  CoverPointer();
  AdOverlayView& view = draw_->view;
  view.banner = bannerVisible_;
  if (!showing_) {
    view.ad = AdOverlayView::FullScreen::None;
    return;
  }
  const bool rewarded = showing_->kind == AdKind::Rewarded;
  view.ad =
      rewarded ? AdOverlayView::FullScreen::Rewarded : AdOverlayView::FullScreen::Interstitial;
  view.placement = std::string(rewarded ? kRewardedPlacement : kInterstitialPlacement);
  // Held at 0 because an ad that waits for its close button stays up past its duration: shown at
  // 10 for 5 seconds, it has 3 left at 12 and 0 at 17.
  view.secondsLeft = std::max(0.0, showing_->shownAt + options_.spec.duration - Now());
  view.rewardEarned = showing_->rewardSent;
}

}  // namespace engine
