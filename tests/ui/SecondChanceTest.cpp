// The second-chance popup with the scripted ad network: left alone it answers false when its
// five-second countdown runs out; a video answers with its outcome and stops the countdown, so
// no second answer follows; no-thanks appears after the delay and answers false.

#include "tests/ui/EndScreenTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "services/QivoSauce.h"
#include "ui/PopupContainer.h"
#include "ui/SecondChancesScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using engine::Ref;
using Qivo::SecondChancesScene;
using test::Click;
using test::Shown;

// Frames of 1/60 s, written out so a changed constant shows up here.
constexpr int kFrames2s = 120;  // the default delay of the no-thanks button
constexpr int kFrames5s = 300;  // the countdown

class SecondChanceTest : public test::EndScreenTest {
 protected:
  void SetUp() override {
    EndScreenTest::SetUp();
    BuildLoop();
    popup = &BuildScreen<SecondChancesScene>("SecondChancesScene");
    game->SecondChancesScene = Ref<SecondChancesScene>(popup);
    StepFrames(2);
  }

  void Open() {
    popup->Show([this](bool watched) { answers.push_back(watched); });
  }
  float fill() const { return popup->imgCountdown->fillAmount(); }
  bool open() const { return popup->container->cvGroup->gameObject().activeSelf(); }

  SecondChancesScene* popup = nullptr;
  std::vector<bool> answers;
};

TEST_F(SecondChanceTest, LeftAloneItAnswersFalseWhenTheFiveSecondsRunOut) {
  Open();
  EXPECT_TRUE(open());
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_TRUE(Shown(popup->btnWatchRewardVideo));
  EXPECT_FALSE(Shown(popup->btnNothanks));
  StepFrames(kFrames2s - 1);
  EXPECT_FALSE(Shown(popup->btnNothanks));
  StepFrames(1);
  EXPECT_TRUE(Shown(popup->btnNothanks)) << "no-thanks after the delay";
  StepFrames(30);  // 2.5 s
  EXPECT_NEAR(fill(), 0.5f, 0.01f) << "the countdown is linear";

  StepFrames(kFrames5s - kFrames2s - 30 - 1);
  EXPECT_TRUE(answers.empty());
  StepFrames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(fill(), 0.0f);
  EXPECT_FALSE(Shown(popup->btnWatchRewardVideo));
  EXPECT_FALSE(Shown(popup->btnNothanks));
  AdvanceSeconds(0.35);
  EXPECT_FALSE(open()) << "faded out";
  AdvanceSeconds(5.0);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(SecondChanceTest, NoThanksAnswersFalseOnce) {
  Open();
  StepFrames(kFrames2s);
  ASSERT_TRUE(Click(popup->btnNothanks));
  EXPECT_EQ(answers, std::vector<bool>{false});
  AdvanceSeconds(4.0);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the countdown was stopped";
}

struct VideoCase {
  const char* name;
  engine::AdRewardMode reward;
  bool watched;
};
std::ostream& operator<<(std::ostream& out, const VideoCase& c) {
  return out << c.name;
}

class SecondChanceVideoTest : public SecondChanceTest,
                              public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SecondChanceVideoTest, AVideoAnswersWithItsOutcomeAndNoCountdownFollows) {
  const VideoCase& c = GetParam();
  StartAds();
  network->SetSpec({.latency = 0.2, .duration = 1.0, .reward = c.reward});
  Open();
  AdvanceSeconds(1.0);
  ASSERT_TRUE(Click(popup->btnWatchRewardVideo));
  EXPECT_EQ(Qivo::QivoAds::ShowingRewardPlacement, "SecondChances");
  EXPECT_FALSE(Shown(popup->btnWatchRewardVideo));
  EXPECT_FALSE(Shown(popup->btnNothanks));
  const float stopped = fill();
  // A watched video reports at its close (1 s); one cut short after the ads manager's 1 s wait
  // for a late reward.
  AdvanceSeconds(2.3);
  EXPECT_EQ(answers, std::vector<bool>{c.watched});
  EXPECT_EQ(fill(), stopped) << "the countdown stopped with the video";
  AdvanceSeconds(5.0);
  EXPECT_EQ(answers, std::vector<bool>{c.watched});
  EXPECT_FALSE(Shown(popup->btnNothanks)) << "the pending no-thanks was cancelled";
  EXPECT_FALSE(open());
}

INSTANTIATE_TEST_SUITE_P(Videos, SecondChanceVideoTest,
                         ::testing::Values(VideoCase{"Watched", engine::AdRewardMode::Yes, true},
                                           VideoCase{"CutShort", engine::AdRewardMode::No, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondChanceTest, WithoutAVideoTheNoticeOpensAndTheCountdownGoesOn) {
  Open();
  StepFrames(30);
  ASSERT_FALSE(Qivo::QivoSauce::IsRewardedVideoAvailable());
  ASSERT_TRUE(Click(popup->btnWatchRewardVideo));
  EXPECT_TRUE(noAds->container->gameObject().activeSelf());
  EXPECT_TRUE(Shown(popup->btnWatchRewardVideo));
  StepFrames(kFrames5s - 30);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
