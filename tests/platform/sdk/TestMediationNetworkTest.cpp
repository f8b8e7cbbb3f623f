/*
 * Drives the simulated ad network one frame at a time and checks which reports come, in what order
 * and in which frame. The fixture's Install puts a network with a given spec into the world and
 * attaches a ReportLog, which writes each report it subscribes to with the current frame number.
 * Tests call Init, load and show between frames, then step until the answer is due, at 60 frames a
 * second. PointerAdTest adds a pointer so that ads can be tapped and closed by hand.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/app/CommandLine.h"
#include "platform/input/Pointer.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/TestMediationNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdKind;
using engine::AdNetworkSpec;
using engine::AdRewardMode;
using engine::AdShowMode;
using engine::MediationNetwork;
using engine::TestMediationNetwork;

// Every report as "<frame> <kind> <report>", in the order they came.
class ReportLog {
 public:
  // The handlers keep a pointer to this log, so it must stay at one address for as long as the
  // network can report. Impressions have no handler here, so they leave no entry and don't count
  // in tests that compare the list.
  explicit ReportLog(MediationNetwork& n) {
    // Makes a handler for reports without data that matter here. It keeps only the pointer to the
    // text, which is fine for string literals.
    auto add = [this](const char* text) { return [this, text] { Add(text); }; };
    n.onBannerAdLoaded.Subscribe(add("banner ready"));
    // Load and show failures also keep their description; lastError holds that of the latest one,
    // whichever ad kind it came from.
    n.onBannerAdLoadFailed.Subscribe([this](const engine::MediationError& e) {
      Add("banner load_failed");
      lastError = e.description;
    });
    n.onBannerAdClicked.Subscribe(add("banner clicked"));
    n.onInterstitialAdReady.Subscribe(add("interstitial ready"));
    n.onInterstitialAdLoadFailed.Subscribe([this](const engine::MediationError& e) {
      Add("interstitial load_failed");
      lastError = e.description;
    });
    n.onInterstitialAdShowSucceeded.Subscribe(add("interstitial show_succeeded"));
    n.onInterstitialAdShowFailed.Subscribe([this](const engine::MediationError& e) {
      Add("interstitial show_failed");
      lastError = e.description;
    });
    n.onInterstitialAdClicked.Subscribe(add("interstitial clicked"));
    n.onInterstitialAdClosed.Subscribe(add("interstitial closed"));
    n.onRewardedVideoAdShowFailed.Subscribe([this](const engine::MediationError& e) {
      Add("rewarded show_failed");
      lastError = e.description;
    });
    n.onRewardedVideoAdClicked.Subscribe(
        [this](const engine::MediationPlacement&) { Add("rewarded clicked"); });
    n.onRewardedVideoAdClosed.Subscribe(add("rewarded closed"));
    // The reward names its placement, which the reward test checks after the run.
    n.onRewardedVideoAdRewarded.Subscribe([this](const engine::MediationPlacement& p) {
      Add("rewarded rewarded");
      lastPlacement = p.placementName;
    });
  }

  std::vector<std::string> entries;
  std::string lastError;
  std::string lastPlacement;

 private:
  // The frame comes from the current world, not from the network. A test that builds its own world
  // gets that world's frames because a new world becomes the current one.
  void Add(const char* text) {
    entries.push_back(std::to_string(engine::World::Current().clock().frameCount()) + " " + text);
  }
};

class TestMediationNetworkTest : public test::EngineTest {
 protected:
  // Installs the network and starts a new report log on it before any call can report. With
  // closeByItself a shown ad ends after its duration; without it the ad stays until its close
  // button is tapped.
  TestMediationNetwork& Install(AdNetworkSpec spec, bool closeByItself = true) {
    TestMediationNetwork& n = TestMediationNetwork::Install(world, spec, closeByItself);
    reports = std::make_unique<ReportLog>(n);
    return n;
  }
  // The unit names that Init takes to start the three kinds of ad.
  static std::vector<std::string> AllUnits() { return {"banner", "interstitial", "rewardedvideo"}; }

  test::LogCapture log;
  std::unique_ptr<ReportLog> reports;
};

TEST_F(TestMediationNetworkTest, ALoadReportsAfterTheLatencyNeverInsideTheCall) {
  TestMediationNetwork& network = Install({.latency = 0.5});
  network.Init("key", AllUnits());
  // Moves the request to frame 1, so the result shows that the latency counts from the load and
  // not from Init.
  StepFrames(1);
  network.LoadInterstitial();
  EXPECT_TRUE(reports->entries.empty());
  // Asked in frame 1 (1/60 s): due at 31/60 s, which frame 31 reaches.
  StepFrames(29);
  EXPECT_TRUE(reports->entries.empty());
  StepFrames(1);
  EXPECT_EQ(reports->entries, std::vector<std::string>{"31 interstitial ready"});
  EXPECT_TRUE(network.interstitialReady());
}

TEST_F(TestMediationNetworkTest, AZeroLatencyReportStillWaitsForTheNextFrame) {
  TestMediationNetwork& network = Install({.latency = 0.0});
  network.Init("key", AllUnits());
  StepFrames(1);
  network.LoadInterstitial();
  network.LoadBanner();
  StepFrames(1);
  // Both are due at once, and they report in the order they were asked for.
  EXPECT_EQ(reports->entries, (std::vector<std::string>{"2 interstitial ready", "2 banner ready"}));
}

// Both loads fail in the next frame, but for different reasons: the first comes before Init has
// started the unit, the second meets a fill of 0. The descriptions tell them apart.
TEST_F(TestMediationNetworkTest, LoadsBeforeTheUnitStartedOrWithoutFillFail) {
  TestMediationNetwork& network = Install({.fill = 0.0, .latency = 0.0});
  network.LoadInterstitial();
  StepFrames(1);
  EXPECT_EQ(reports->entries, std::vector<std::string>{"1 interstitial load_failed"});
  EXPECT_EQ(reports->lastError, "the interstitial unit was not started");
  network.Init("key", {"interstitial"});
  network.LoadInterstitial();
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), "2 interstitial load_failed");
  EXPECT_EQ(reports->lastError, "no interstitial to show");
  EXPECT_FALSE(network.interstitialReady());
}

TEST_F(TestMediationNetworkTest, APartialFillRepeatsWithTheSeed) {
  // Runs 24 loads in a world of its own and returns one letter for each report, y for filled and n
  // for not. The world is built anew on each call, so the seed is the only input that can differ.
  auto outcomes = [](uint32_t seed) {
    engine::World other{engine::WorldConfig{.seed = seed}};
    TestMediationNetwork& network =
        TestMediationNetwork::Install(other, {.fill = 0.5, .latency = 0.0});
    network.Init("key", {"interstitial"});
    std::string filled;
    network.onInterstitialAdReady.Subscribe([&] { filled += 'y'; });
    network.onInterstitialAdLoadFailed.Subscribe(
        [&](const engine::MediationError&) { filled += 'n'; });
    // With no latency each load is answered in the frame that follows it, so the text has one
    // letter per load.
    for (int i = 0; i < 24; ++i) {
      network.LoadInterstitial();
      other.Frame(test::kFrame);
    }
    return filled;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(first.size(), 24u);
  EXPECT_EQ(outcomes(7), first);
  // Both outcomes must occur with this seed; a run of one letter would repeat whether or not the
  // fill was drawn.
  EXPECT_NE(first.find('y'), std::string::npos);
  EXPECT_NE(first.find('n'), std::string::npos);
}

TEST_F(TestMediationNetworkTest, AShownInterstitialSucceedsNextFrameAndClosesAfterItsDuration) {
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 1.0});
  network.Init("key", AllUnits());
  network.LoadInterstitial();
  StepFrames(1);
  // The ad plays in real time: a game that stops its clock does not hold it up.
  engine::Time::SetTimeScale(0.0f);
  network.ShowInterstitial();
  // The ad counts as showing, and the loaded one as used up, straight from the call, although the
  // success report waits for the next frame.
  EXPECT_TRUE(network.IsShowingAd());
  EXPECT_FALSE(network.interstitialReady());
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), "2 interstitial show_succeeded");
  // Goes from frame 2 to frame 60, which is 59/60 s after the show and so one frame short of the
  // close.
  StepFrames(58);
  EXPECT_EQ(reports->entries.back(), "2 interstitial show_succeeded");
  StepFrames(1);  // shown at 1/60 s, so 1 s later is frame 61
  EXPECT_EQ(reports->entries.back(), "61 interstitial closed");
  EXPECT_FALSE(network.IsShowingAd());
  EXPECT_EQ(reports->entries.size(), 3u);
}

// In Silent mode a show gives no report at all, not even a failure, and no ad is up. In Fail mode
// the failure comes in the next frame.
TEST_F(TestMediationNetworkTest, ShowModesSilentAndFail) {
  TestMediationNetwork& network = Install({.latency = 0.0, .show = AdShowMode::Silent});
  network.Init("key", AllUnits());
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  AdvanceSeconds(10.0);
  EXPECT_EQ(reports->entries, std::vector<std::string>{"1 interstitial ready"});
  EXPECT_FALSE(network.IsShowingAd());

  // This is a whole new spec, not a change to the old one. The latency has to be given again, or
  // it would return to its default of 1 s and the single frame below would not be enough.
  network.SetSpec({.latency = 0.0, .show = AdShowMode::Fail});
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " interstitial show_failed");
  EXPECT_EQ(reports->lastError, "the interstitial could not be shown");
}

TEST_F(TestMediationNetworkTest, ShowingWithNothingLoadedOrOverAnotherAdFails) {
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 5.0});
  network.Init("key", AllUnits());
  // Nothing was loaded, so the show is refused with a report in the next frame.
  network.ShowInterstitial();
  StepFrames(1);
  EXPECT_EQ(reports->entries, std::vector<std::string>{"1 interstitial show_failed"});
  EXPECT_EQ(reports->lastError, "no interstitial is loaded");

  network.LoadInterstitial();
  StepFrames(1);
  // No call loaded this video: rewarded videos load by themselves once Init has started their
  // unit.
  ASSERT_TRUE(network.rewardedReady());
  network.ShowInterstitial();
  // The video is loaded but can't be shown now, so IsRewardedVideoAvailable says no while
  // rewardedReady still says yes.
  EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "nothing can show over a shown ad";
  network.ShowRewardedVideo();
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), "3 rewarded show_failed");
  EXPECT_EQ(reports->lastError, "another ad is on screen");
  EXPECT_TRUE(network.rewardedReady()) << "a refused show keeps the video";
}

// The offset is in seconds from the close, negative for a reward that comes before it, and matters
// for the Offset mode.
struct RewardCase {
  const char* name;
  AdRewardMode mode;
  double offset;
  std::vector<std::string> expected;  // reports after the show, with frames
};

TEST_F(TestMediationNetworkTest, TheRewardComesWhenTheSpecSays) {
  // Shown in frame 1 (1/60 s) for 1 s: it closes in frame 61.
  const RewardCase cases[] = {
      {"yes", AdRewardMode::Yes, 0.0, {"61 rewarded rewarded", "61 rewarded closed"}},
      {"no", AdRewardMode::No, 0.0, {"61 rewarded closed"}},
      {"at the close", AdRewardMode::Offset, 0.0, {"61 rewarded closed", "61 rewarded rewarded"}},
      {"+0.5", AdRewardMode::Offset, 0.5, {"61 rewarded closed", "91 rewarded rewarded"}},
      {"+1.5", AdRewardMode::Offset, 1.5, {"61 rewarded closed", "151 rewarded rewarded"}},
      {"-0.5", AdRewardMode::Offset, -0.5, {"31 rewarded rewarded", "61 rewarded closed"}},
      {"-5 (from the start)",
       AdRewardMode::Offset,
       -5.0,
       {"2 rewarded rewarded", "61 rewarded closed"}},
  };
  // An offset of 0.5 s is 30 frames, so 61 becomes 91, and -0.5 gives 31. An offset of -5 would
  // fall before the show and is held to its start, which reports in frame 2. With offset 0 the
  // reward follows the close, while in Yes mode it comes just ahead of it.
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World run{engine::WorldConfig{.seed = 1}};
    TestMediationNetwork& network = TestMediationNetwork::Install(
        run, {.latency = 0.0, .duration = 1.0, .reward = c.mode, .rewardOffset = c.offset});
    // Attached to this case's own network, and it hides the fixture's log capture of the same
    // name.
    ReportLog log(network);
    network.Init("key", {"rewardedvideo"});
    run.Frame(test::kFrame);
    ASSERT_TRUE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    // Runs on to frame 201, well past the latest expected report in frame 151, so a report too
    // many would show up.
    for (int i = 0; i < 200; ++i) run.Frame(test::kFrame);
    EXPECT_EQ(log.entries, c.expected);
    if (c.mode != AdRewardMode::No) {
      EXPECT_EQ(log.lastPlacement, "DefaultRewardedVideo");
    }
  }
}

TEST_F(TestMediationNetworkTest, RewardedVideosLoadByThemselvesAgainAfterEachShow) {
  TestMediationNetwork& network = Install({.latency = 0.5, .duration = 0.0});
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  network.Init("key", {"rewardedvideo"});
  // The first load starts with Init at time 0, so 0.5 s is over in frame 30 and not yet in frame
  // 29.
  StepFrames(29);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  StepFrames(1);
  EXPECT_TRUE(network.IsRewardedVideoAvailable());
  network.ShowRewardedVideo();
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  StepFrames(1);  // closes (duration 0), then the next load takes 0.5 s
  EXPECT_EQ(reports->entries.back(), "31 rewarded closed");
  // The next load starts at the close in frame 31 and is due 30 frames later, in frame 61; this
  // stops at frame 60.
  StepFrames(29);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  StepFrames(1);
  EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

TEST_F(TestMediationNetworkTest, BannerLoadsShowsAndHides) {
  TestMediationNetwork& network = Install({.latency = 0.0});
  network.Init("key", {"banner"});
  // A banner needs no show call: it is on screen as soon as it has loaded, until HideBanner takes
  // it off at once.
  network.LoadBanner();
  StepFrames(1);
  EXPECT_EQ(reports->entries, std::vector<std::string>{"1 banner ready"});
  EXPECT_TRUE(network.bannerVisible());
  network.HideBanner();
  EXPECT_FALSE(network.bannerVisible());

  // Hidden before it loaded: it still reports, but stays off the screen.
  network.LoadBanner();
  network.HideBanner();
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), "2 banner ready");
  EXPECT_FALSE(network.bannerVisible());

  // bannerFills turns off banners on their own; the spec's fill is left at its default.
  network.SetSpec({.latency = 0.0, .bannerFills = false});
  network.LoadBanner();
  StepFrames(1);
  EXPECT_EQ(reports->entries.back(), "3 banner load_failed");
  EXPECT_FALSE(network.bannerVisible());
}

// Adds a pointer to the world so that tests can tap ads. They install the network with
// closeByItself off, which leaves the close to the player.
class PointerAdTest : public TestMediationNetworkTest {
 protected:
  void SetUp() override { pointer = &world.AddSystem<engine::Pointer>(); }
  // A tap takes two frames, the press in one and the release in the next. What it causes is
  // reported in the release frame, so tests compare with frame() right after it.
  void Tap(glm::vec2 at) {
    pointer->QueuePress(at, engine::PointerSource::Mouse);
    StepFrames(1);
    pointer->QueueRelease(at, engine::PointerSource::Mouse);
    StepFrames(1);
  }
  // The middle of the rectangle that the overlay itself gives for the default screen, so taps
  // follow the button if its layout changes.
  glm::vec2 CloseButton() const {
    const engine::ScreenRect r = engine::AdOverlay::CloseButtonRect(engine::kDefaultScreenSize);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  engine::Pointer* pointer = nullptr;
};

TEST_F(PointerAdTest, TheCloseButtonWorksOnlyAfterTheCountdownAndTheAdTakesClicks) {
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 1.0}, false);
  network.Init("key", AllUnits());
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  // The ad was shown in frame 1 and this tap ends in frame 3, long before the 1 s countdown is
  // over.
  Tap(CloseButton());
  EXPECT_TRUE(network.IsShowingAd()) << "closed before its countdown";
  Tap({270.0f, 480.0f});
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " interstitial clicked");
  // Twice the duration, so an ad that closed by itself would be gone by now.
  AdvanceSeconds(2.0);
  EXPECT_TRUE(network.IsShowingAd()) << "a windowed ad waits for the player";
  Tap(CloseButton());
  EXPECT_FALSE(network.IsShowingAd());
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " interstitial closed");

  network.LoadBanner();
  StepFrames(1);
  Tap({100.0f, 20.0f});
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " banner clicked");
}

TEST_F(PointerAdTest, TheReleaseOfATouchDownBeforeTheAdIsNoClickOnIt) {
  // The tap on a "watch a video" button: the ad opens while that finger is still down.
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 1.0}, false);
  network.Init("key", AllUnits());
  StepFrames(1);
  const glm::vec2 middle{270.0f, 480.0f};
  pointer->QueuePress(middle, engine::PointerSource::Mouse);
  StepFrames(1);
  // Shown between the press and the release, so the release comes while the ad is up although its
  // press did not.
  network.ShowRewardedVideo();
  ASSERT_TRUE(network.IsShowingAd());
  pointer->QueueRelease(middle, engine::PointerSource::Mouse);
  StepFrames(1);
  for (const std::string& entry : reports->entries)
    EXPECT_EQ(entry.find("clicked"), std::string::npos) << entry;

  // Lets the countdown run out, so that the close button works at the end of the test.
  AdvanceSeconds(2.0);
  Tap(middle);  // a tap that starts on the ad is one
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " rewarded clicked");
  Tap(CloseButton());
  EXPECT_FALSE(network.IsShowingAd());
}

// The game under the ad, as the knife reads the pointer: a release this frame flips it.
class ReleaseCounter : public engine::Component {
 public:
  // Counts the frames in which the game sees the button go up, so a release that the ad keeps to
  // itself leaves the count as it was.
  void Update() override {
    if (engine::Input::GetMouseButtonUp(0)) ++releases;
  }
  int releases = 0;
};

TEST_F(PointerAdTest, NoTapOnTheAdReachesTheGameOrItsButtons) {
  // A game button across the middle of the screen, built before the network exists (the UI
  // then reads the pointer before the network does, as in the game).
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("Play", canvas);
  engine::RectTransform::Of(*go).SetSizeDelta({1080.0f, 400.0f});
  go->AddComponent<engine::Image>();
  int clicks = 0;
  go->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++clicks; });
  auto* knife = engine::GameObject::Create("Knife")->AddComponent<ReleaseCounter>();
  const glm::vec2 middle{270.0f, 480.0f};
  // A first tap with no ad up proves that the button and the counter do react at this point.
  // Without it the unchanged counts further down would prove nothing.
  Tap(middle);
  ASSERT_EQ(clicks, 1) << "the button must be where the ad will be tapped";
  ASSERT_EQ(knife->releases, 1);

  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 1.0}, false);
  network.Init("key", AllUnits());
  network.LoadInterstitial();
  StepFrames(1);
  // A finger already down when the ad comes up: its release lands on the ad.
  pointer->QueuePress(middle, engine::PointerSource::Mouse);
  StepFrames(1);
  network.ShowInterstitial();
  pointer->QueueRelease(middle, engine::PointerSource::Mouse);
  StepFrames(1);
  Tap(middle);
  EXPECT_EQ(reports->entries.back(), std::to_string(frame()) + " interstitial clicked");
  AdvanceSeconds(2.0);
  Tap(CloseButton());
  ASSERT_FALSE(network.IsShowingAd());
  // Still 1 after three releases under the ad: the finger that was already down, the tap on the ad
  // and the tap on its close button.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(knife->releases, 1);

  Tap(middle);  // the ad is gone: the game has the pointer back
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(knife->releases, 2);
}

TEST_F(TestMediationNetworkTest, EveryCallAndReportIsTraced) {
  test::TraceCapture trace;
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 0.0});
  // Init traces a start for each unit it is given; a name it does not know is traced too, with
  // null as its kind.
  network.Init("key", {"interstitial", "mystery"});
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  // Called only for its trace line: even a question about a unit that was never started is
  // recorded, with its result.
  network.IsRewardedVideoAvailable();
  StepFrames(2);
  const std::vector<std::string> calls = trace.Events("ad");
  EXPECT_EQ(
      calls,
      (std::vector<std::string>{
          R"({"ev":"ad","call":"start","kind":"interstitial","unit":"interstitial"})",
          R"({"ev":"ad","call":"start","kind":null,"unit":"mystery"})",
          R"({"ev":"ad","call":"load","kind":"interstitial","unit":"interstitial"})",
          R"({"ev":"ad","call":"show","kind":"interstitial","unit":"interstitial"})",
          R"({"ev":"ad","call":"available","kind":"rewarded","unit":"rewardedvideo","result":false})",
      }));
}

// The reports go to the trace as their own event, apart from the calls. The impression appears
// here between the successful show and the close.
TEST_F(TestMediationNetworkTest, EveryReportIsTraced) {
  test::TraceCapture trace;
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 0.0});
  network.Init("key", {"interstitial"});
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  StepFrames(2);
  EXPECT_EQ(trace.Events("ad_report"),
            (std::vector<std::string>{
                R"({"ev":"ad_report","kind":"interstitial","report":"ready"})",
                R"({"ev":"ad_report","kind":"interstitial","report":"show_succeeded"})",
                R"({"ev":"ad_report","kind":"interstitial","report":"impression"})",
                R"({"ev":"ad_report","kind":"interstitial","report":"closed"})",
            }));
}

TEST_F(TestMediationNetworkTest, EveryAdThePlayerSeesIsReportedAsAnImpression) {
  TestMediationNetwork& network = Install({.latency = 0.0, .duration = 1.0});
  std::vector<std::string> seen;
  // Records the frame, unit and placement of each impression, as ReportLog does not subscribe to
  // them.
  network.onImpressionDataReady.Subscribe([&](const engine::MediationImpressionData& i) {
    EXPECT_EQ(i.adNetwork, "TestNetwork");
    EXPECT_EQ(i.precision, "ESTIMATED");
    EXPECT_GT(i.revenue, 0.0);
    seen.push_back(std::to_string(frame()) + " " + i.adUnit + " " + i.placement);
  });
  network.Init("key", AllUnits());
  network.LoadInterstitial();
  network.LoadBanner();
  StepFrames(1);  // both loaded; the banner is on screen
  network.ShowInterstitial();
  StepFrames(1);  // the show succeeds, then the impression
  EXPECT_EQ(reports->entries.back(), "2 interstitial show_succeeded");
  // Long enough for the interstitial of 1 s to close, since the video can't be shown over it.
  AdvanceSeconds(1.0);
  ASSERT_TRUE(network.IsRewardedVideoAvailable());
  network.ShowRewardedVideo();
  // The impression comes one frame after the show call, so the expected text is built from this
  // frame.
  const int64_t shownAt = frame();
  AdvanceSeconds(1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1 banner DefaultBanner", "2 interstitial DefaultInterstitial",
                      std::to_string(shownAt + 1) + " rewardedvideo DefaultRewardedVideo"}));

  // Ads nobody saw earn nothing: a banner hidden before it loaded, a silent or failed show.
  seen.clear();
  network.LoadBanner();
  network.HideBanner();
  network.SetSpec({.latency = 0.0, .show = AdShowMode::Silent});
  network.LoadInterstitial();
  StepFrames(1);
  network.ShowInterstitial();
  // Switched after the silent interstitial was shown, so that the video meets the other way of not
  // being seen.
  network.SetSpec({.latency = 0.0, .show = AdShowMode::Fail});
  network.ShowRewardedVideo();
  AdvanceSeconds(1.0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TestMediationNetworkTest, GetMakesTheNetworkOfTheLaunchOptions) {
  const engine::AppOptions saved = engine::LaunchOptions();
  engine::AppOptions options = saved;
  options.adNetwork = "fill=0.5,show=fail";
  options.headless = true;
  engine::SetLaunchOptions(options);
  // The first Get in a world makes its network from the launch options, so they must be set before
  // it.
  auto* network = dynamic_cast<TestMediationNetwork*>(&MediationNetwork::Get());
  // Restored before the assertion below, which would leave the test early and let the changed
  // options reach later tests.
  engine::SetLaunchOptions(saved);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->spec().fill, 0.5);
  EXPECT_EQ(network->spec().show, AdShowMode::Fail);
  EXPECT_EQ(&MediationNetwork::Get(), network) << "one network per world";
  // The logged spec is the one in use: the latency was not among the options and appears with its
  // default.
  EXPECT_TRUE(log.Contains("test ad network: fill=0.5,latency=1,show=fail"));
}

TEST_F(TestMediationNetworkTest, ABadLaunchSpecFallsBackToTheDefaults) {
  const engine::AppOptions saved = engine::LaunchOptions();
  engine::AppOptions options = saved;
  options.adNetwork = "fill=3";
  engine::SetLaunchOptions(options);
  auto* network = dynamic_cast<TestMediationNetwork*>(&MediationNetwork::Get());
  engine::SetLaunchOptions(saved);
  ASSERT_NE(network, nullptr);
  // A fill of 3 is out of range. The network is still made, with each field at its default, and
  // the log quotes the option and its text.
  EXPECT_EQ(network->spec(), AdNetworkSpec{});
  EXPECT_TRUE(log.Contains("--ad-network: \"fill=3\": fill must be a number from 0 to 1"));
}

}  // namespace
