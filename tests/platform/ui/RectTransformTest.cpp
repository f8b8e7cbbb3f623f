// Rect transforms under an overlay canvas: anchors, pivot, anchored position and size delta
// resolving to screen rects at several window sizes with the 1080 x 1920 reference layout, and
// the Transform kept in step both ways.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using namespace engine;

struct Layout {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

struct ScreenCase {
  glm::ivec2 screen;
  Rect expected;  // screen pixels
};

struct AnchorCase {
  Layout layout;
  ScreenCase cases[3];
};

// The middle size is half the reference (scale 0.5); the last is a landscape window, where the
// default Expand match keeps the whole 1080 x 1920 layout visible: scale min(1920 / 1080,
// 1080 / 1920) = 0.5625 and the canvas is 3413.3 x 1920 units around the screen's centre.
const AnchorCase kAnchorCases[] = {
    {{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     {{{1080, 1920}, {440, 910, 200, 100}},
      {{540, 960}, {220, 455, 100, 50}},
      {{1920, 1080}, {903.75f, 511.875f, 112.5f, 56.25f}}}},
    {{"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}},
     {{{1080, 1920}, {20, 1810, 300, 80}},
      {{540, 960}, {10, 905, 150, 40}},
      {{1920, 1080}, {11.25f, 1018.125f, 168.75f, 45.0f}}}},
    {{"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-5, -5}, {-30, -70}},
     {{{1080, 1920}, {10, 30, 1050, 1850}},
      {{540, 960}, {5, 15, 525, 925}},
      {{1920, 1080}, {5.625f, 16.875f, 1903.125f, 1040.625f}}}},
    {{"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-50, 60}, {100, 100}},
     {{{1080, 1920}, {930, 60, 100, 100}},
      {{540, 960}, {465, 30, 50, 50}},
      {{1920, 1080}, {1835.625f, 33.75f, 56.25f, 56.25f}}}},
    {{"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}},
     {{{1080, 1920}, {0, 1720, 1080, 200}},
      {{540, 960}, {0, 860, 540, 100}},
      {{1920, 1080}, {0, 967.5f, 1920, 112.5f}}}},
};

class RectTransformTest : public test::UiTest {};

TEST_F(RectTransformTest, AnchorsAndPivotResolveToTheScreenAtEveryWindowSize) {
  Canvas& canvas = MakeCanvas("Canvas");
  for (const AnchorCase& c : kAnchorCases) {
    RectTransform& rt = MakeRect(canvas.gameObject(), c.layout.name);
    rt.SetAnchors(c.layout.anchorMin, c.layout.anchorMax);
    rt.SetPivot(c.layout.pivot);
    rt.SetSizeDelta(c.layout.sizeDelta);
    rt.SetAnchoredPosition(c.layout.anchoredPosition);
    for (const ScreenCase& s : c.cases) {
      SetScreen(s.screen);
      StepFrames(1);
      const Rect got = rt.screenRect();
      SCOPED_TRACE(std::string(c.layout.name) + " at " + std::to_string(s.screen.x) + "x" +
                   std::to_string(s.screen.y));
      const Rect want = s.expected;
      EXPECT_NEAR(got.x, want.x, 0.01f);
      EXPECT_NEAR(got.y, want.y, 0.01f);
      EXPECT_NEAR(got.width, want.width, 0.01f);
      EXPECT_NEAR(got.height, want.height, 0.01f);
    }
    SetScreen({1080, 1920});
  }
}

TEST_F(RectTransformTest, ScalerModesPickTheRatioTheyName) {
  CanvasScaler scaler;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({1080, 1920}), 1.0f);
  EXPECT_FLOAT_EQ(scaler.ScaleFor({1920, 1080}), 0.5625f);  // Expand: the smaller ratio
  scaler.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({1920, 1080}), 1920.0f / 1080.0f);
  scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  scaler.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({540, 1200}), 0.5f);
  scaler.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({540, 1200}), 0.625f);
  // Half way blends in log space: the geometric mean of the two ratios.
  scaler.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(scaler.ScaleFor({540, 1200}), std::sqrt(0.5f * 0.625f), 1e-6f);
  scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({540, 1200}), 2.0f);
}

TEST_F(RectTransformTest, ChildResolvesInsideItsParentsRectAndPivot) {
  Canvas& canvas = MakeCanvas("Canvas");
  // A 400 x 300 panel whose pivot is its bottom-left corner, placed at the canvas centre.
  RectTransform& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {400, 300});
  panel.SetPivot({0, 0});
  RectTransform& child = MakeRect(panel.gameObject(), "Child", {10, -20}, {50, 40});
  child.SetAnchors({1, 1}, {1, 1});  // the panel's top-right corner
  child.SetPivot({1, 1});
  StepFrames(1);
  const Rect r = child.screenRect();
  EXPECT_FLOAT_EQ(r.x, 540 + 400 + 10 - 50);
  EXPECT_FLOAT_EQ(r.y, 960 + 300 - 20 - 40);
  EXPECT_FLOAT_EQ(r.width, 50);
  EXPECT_FLOAT_EQ(r.height, 40);
  // The pivot is what the Transform holds: world positions of UI objects are screen pixels.
  EXPECT_FLOAT_EQ(child.transform().position().x, 540 + 400 + 10);
  EXPECT_FLOAT_EQ(child.transform().position().y, 960 + 300 - 20);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionBySameAmount) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect(canvas.gameObject(), "Coin", {100, 50});
  EXPECT_FLOAT_EQ(rt.transform().position().x, 640);
  rt.transform().SetPosition({700, 1000, 0});  // what a position tween does
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(160, 40));
  StepFrames(1);
  EXPECT_FLOAT_EQ(rt.screenRect().center().x, 700);
  EXPECT_FLOAT_EQ(rt.screenRect().center().y, 1000);

  // A local move tween ends where it was told, and the rect follows it.
  Tweens::LocalMove(rt.transform(), {-200, 0, 0}, 0.1f);
  AdvanceSeconds(0.2);
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-200, 0));
  EXPECT_FLOAT_EQ(rt.screenRect().center().x, 340);
}

TEST_F(RectTransformTest, AnchoredPositionKeepsItsMeaningWhenTheScreenChanges) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect(canvas.gameObject(), "Badge", {100, 0}, {10, 10});
  rt.SetAnchors({0, 0.5f}, {0, 0.5f});
  StepFrames(1);
  EXPECT_FLOAT_EQ(rt.screenRect().center().x, 100);
  SetScreen({540, 960});
  StepFrames(3);
  // The resolve rewrote the Transform for the new screen; that is not a foreign move.
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(100, 0));
  EXPECT_FLOAT_EQ(rt.screenRect().center().x, 50);
}

TEST_F(RectTransformTest, RotationAndScaleComeFromTheTransform) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect(canvas.gameObject(), "Needle", {0, 0}, {200, 20});
  rt.transform().SetLocalEulerAngles({0, 0, 90});
  rt.transform().SetLocalScale({2, 1, 1});
  glm::vec2 c[4];
  ASSERT_TRUE(rt.GetScreenCorners(c));
  // 400 x 20 after the scale, standing upright after the quarter turn.
  const Rect box = rt.screenRect();
  EXPECT_NEAR(box.width, 20, 1e-3f);
  EXPECT_NEAR(box.height, 400, 1e-3f);
  EXPECT_NEAR(box.center().x, 540, 1e-3f);
  // Counter-clockwise: the rect's bottom-left corner ends at the bottom-right of the box.
  EXPECT_NEAR(c[0].x, 550, 1e-3f);
  EXPECT_NEAR(c[0].y, 760, 1e-3f);
}

TEST_F(RectTransformTest, StretchAndSizeHelpersAgreeWithTheRect) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {600, 400});
  RectTransform& fill = MakeRect(panel.gameObject(), "Fill");
  fill.StretchToParent(10, 20, 30, 40);
  const Rect r = fill.rect();
  EXPECT_FLOAT_EQ(r.width, 560);
  EXPECT_FLOAT_EQ(r.height, 340);
  EXPECT_EQ(fill.offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(fill.offsetMax(), glm::vec2(-30, -40));
  fill.SetSize({100, 50});
  EXPECT_FLOAT_EQ(fill.rect().width, 100);
  EXPECT_FLOAT_EQ(fill.rect().height, 50);
  // An object without a rect transform gets one that leaves it where its Transform put it.
  GameObject* plain = GameObject::Create("Plain", &panel.gameObject());
  plain->transform().SetLocalPosition({30, 40, 0});
  EXPECT_EQ(RectTransform::Of(*plain).anchoredPosition(), glm::vec2(30, 40));
}

}  // namespace
