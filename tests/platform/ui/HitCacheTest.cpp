// Hit tests happen when the pointer moves, presses or releases, or when the UI reports a change
// under a still pointer; idle frames keep the last answer. The table checks, for each kind of
// change under a resting pointer, that what the event system hovers after one more frame is what
// a fresh full walk finds.

#include "UiTestSupport.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"

#include <ostream>
#include <string>

namespace {

using namespace engine;

class HitCacheTest : public test::UiTest {
 public:
  using test::UiTest::MakeCanvas;
  using test::UiTest::MakeImage;
  using test::UiTest::MakeRect;

 protected:
  void SetUp() override {
    UiTest::SetUp();
    back = &MakeCanvas("Back", 0);
    front = &MakeCanvas("Front", 1);
    under = &MakeImage(back->gameObject(), "Under", {0, 0}, {600, 600});
    target = &MakeImage(front->gameObject(), "Target", {0, 0}, {200, 200});
    MoveTo(At({0, 0}));
  }

 public:
  Canvas* back = nullptr;
  Canvas* front = nullptr;
  Image* under = nullptr;
  Image* target = nullptr;
};

struct Change {
  const char* name;
  void (*apply)(HitCacheTest& ui);
};

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

class HitCacheChangeTest : public HitCacheTest, public ::testing::WithParamInterface<Change> {};

TEST_P(HitCacheChangeTest, StillPointerFollowsTheChangeLikeAFreshWalk) {
  // Only compared from here on: the change may destroy it.
  const GameObject* const before = &target->gameObject();
  ASSERT_EQ(events().hoveredObject(), before);
  GetParam().apply(*this);
  StepFrames(2);  // a destroy lands at the end of the first frame
  GameObject* fresh = events().RaycastAt(At({0, 0}));
  EXPECT_NE(fresh, before) << "the change should take the target off the pointer";
  EXPECT_EQ(events().hoveredObject(), fresh);
  EXPECT_EQ(EventSystem::IsPointerOverUI(), fresh != nullptr);
}

const Change kChanges[] = {
    {"GraphicDisabled", [](HitCacheTest& ui) { ui.target->SetEnabled(false); }},
    {"ObjectDeactivated", [](HitCacheTest& ui) { ui.target->gameObject().SetActive(false); }},
    {"CanvasDeactivated", [](HitCacheTest& ui) { ui.front->gameObject().SetActive(false); }},
    {"Destroyed", [](HitCacheTest& ui) { Destroy(&ui.target->gameObject()); }},
    {"NoLongerATarget", [](HitCacheTest& ui) { ui.target->SetRaycastTarget(false); }},
    {"MovedAway",
     [](HitCacheTest& ui) {
       ui.target->rectTransform().SetAnchoredPosition({400, 0});
     }},
    {"ResizedToNothing",
     [](HitCacheTest& ui) {
       ui.target->rectTransform().SetSizeDelta({0, 0});
     }},
    {"ReparentedBelow",
     [](HitCacheTest& ui) {
       ui.target->gameObject().SetParent(&ui.back->gameObject(), false);
       ui.target->gameObject().SetSiblingIndex(0);
     }},
    {"CanvasSortedBelow", [](HitCacheTest& ui) { ui.front->SetSortingOrder(-1); }},
    {"GroupStopsBlocking",
     [](HitCacheTest& ui) {
       ui.target->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
     }},
    {"MaskedOut",
     [](HitCacheTest& ui) {
       RectTransform& strip = ui.MakeRect(ui.front->gameObject(), "Strip", {500, 0}, {100, 100});
       strip.gameObject().AddComponent<RectMask2D>();
       ui.target->gameObject().SetParent(&strip.gameObject(), true);
     }},
    {"CoveredByANewCanvas",
     [](HitCacheTest& ui) {
       ui.MakeImage(ui.MakeCanvas("Top", 5).gameObject(), "Late", {0, 0}, {50, 50});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, HitCacheChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A Transform moved directly reports nothing: the still pointer keeps its answer until it acts,
// and a press decides on a fresh hit test, so a tap on what slid under it lands on the UI.
TEST_F(HitCacheTest, IdleFramesKeepTheAnswerAndAPressHitsAfresh) {
  target->gameObject().transform().SetLocalPosition({400, 0, 0});
  StepFrames(3);
  EXPECT_EQ(events().hoveredObject(), &target->gameObject()) << "no hit test on idle frames";
  Press(At({0, 0}));
  EXPECT_EQ(events().hoveredObject(), &under->gameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  Release(At({0, 0}));

  under->gameObject().SetActive(false);
  StepFrames(1);
  EXPECT_EQ(events().hoveredObject(), nullptr);
  target->gameObject().transform().SetLocalPosition({0, 0, 0});
  StepFrames(2);
  EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "still the answer of the last hit test";
  Press(At({0, 0}));
  EXPECT_EQ(events().hoveredObject(), &target->gameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

}  // namespace

namespace {

using namespace engine;

class IdleResolveTest : public test::UiTest {};

// Idle frames resolve only after a change, but the unreported ones count too: a new screen size
// and a canvas scaler edited in place both move a corner-anchored child on the next frame.
TEST_F(IdleResolveTest, CornerChildFollowsScreenAndScalerChanges) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& corner = MakeRect(canvas.gameObject(), "Corner", {0, 0}, {100, 100});
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  StepFrames(2);
  EXPECT_EQ(glm::vec2(corner.transform().localPosition()), glm::vec2(540, 960));

  SetScreen({1080, 1080});  // Expand: the height decides, 0.5625 pixels a unit
  StepFrames(2);
  EXPECT_EQ(glm::vec2(corner.transform().localPosition()), glm::vec2(960, 960));

  canvas.scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
  canvas.scaler.scaleFactor = 2.0f;  // 540 x 540 units
  StepFrames(1);
  EXPECT_EQ(glm::vec2(corner.transform().localPosition()), glm::vec2(270, 270));
}

}  // namespace
