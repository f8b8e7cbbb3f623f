// The in-game screen's two-bar widget: empty bars before the first frame, alpha for show and
// hide, and a bar set with its range, which shows the widget with the level counted from 1.

#include "support/GameTest.h"
#include "tests/ui/GameProgressTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "ui/GameProgress.h"

#include <gtest/gtest.h>

namespace {

class GameProgressTest : public test::LevelLoopTest {
 protected:
  void SetUp() override {
    LevelLoopTest::SetUp();
    world.BeginBatch();
    BuildLoop();
    widget = &test::BuildGameProgress(nullptr);
    world.EndBatch();
    // Left part-way by the scene: the first frame empties them.
    widget->playerGameProgress->SetValue(0.5f);
    widget->botGameProgress->SetValue(0.7f);
  }
  engine::Slider& player() const { return *widget->playerGameProgress; }
  engine::Slider& bot() const { return *widget->botGameProgress; }

  Qivo::GameProgress* widget = nullptr;
};

TEST_F(GameProgressTest, BothBarsStartEmpty) {
  ASSERT_FLOAT_EQ(player().value(), 0.5f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(player().value(), 0.0f);
  EXPECT_FLOAT_EQ(bot().value(), 0.0f);
}

TEST_F(GameProgressTest, ShowAndHideSetTheGroupsAlpha) {
  widget->Hide();
  EXPECT_FLOAT_EQ(widget->cvGroup->alpha(), 0.0f);
  widget->Show();
  EXPECT_FLOAT_EQ(widget->cvGroup->alpha(), 1.0f);
}

TEST_F(GameProgressTest, SettingABarShowsTheWidgetWithTheLevelAndTheBarsRange) {
  StepFrames(1);
  game->SetLevel(6);
  widget->Hide();
  widget->SetPlayerGameProgress(30.0f, 40.0f);
  EXPECT_FLOAT_EQ(widget->cvGroup->alpha(), 1.0f);
  EXPECT_EQ(widget->txtCurrentLevel->text(), "7");
  EXPECT_FLOAT_EQ(player().minValue(), 0.0f);
  EXPECT_FLOAT_EQ(player().maxValue(), 40.0f);
  EXPECT_FLOAT_EQ(player().value(), 30.0f);
  EXPECT_FLOAT_EQ(player().normalizedValue(), 0.75f);
  EXPECT_FLOAT_EQ(bot().value(), 0.0f) << "the other bar is left alone";

  widget->Hide();
  game->SetLevel(0);
  widget->SetBotGameProgress(2.0f, 8.0f);
  EXPECT_FLOAT_EQ(widget->cvGroup->alpha(), 1.0f);
  EXPECT_EQ(widget->txtCurrentLevel->text(), "1");
  EXPECT_FLOAT_EQ(bot().normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(player().value(), 30.0f);
}

}  // namespace
