// Layout groups: where a grid and a row put their active children (anchored positions, sizes
// and the screen rects that follow), with spacing, padding, alignment and constraints.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"

#include <vector>

namespace {

using namespace engine;

class LayoutGroupTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas("Canvas");
    // 600 x 400 at the screen's centre: top-left corner at screen (240, 1160).
    panel = &MakeRect(canvas->gameObject(), "Panel", {0, 0}, {600, 400});
  }
  std::vector<RectTransform*> AddChildren(int count, glm::vec2 size = glm::vec2(50.0f)) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < count; ++i)
      out.push_back(&MakeRect(panel->gameObject(), "Cell" + std::to_string(i), {0, 0}, size));
    return out;
  }

  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(LayoutGroupTest, GridOfThreeByTwoWithSpacingAndPadding) {
  GridLayoutGroup* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 20};
  grid->padding = {.left = 15, .right = 0, .top = 25, .bottom = 0};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<RectTransform*> cells = AddChildren(6);
  StepFrames(1);

  // Anchored at the panel's top-left corner, pivots at the cells' centres.
  const glm::vec2 expected[6] = {{65, -65},  {175, -65},  {285, -65},
                                 {65, -165}, {175, -165}, {285, -165}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(cells[i]->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(cells[i]->anchorMax(), glm::vec2(0, 1));
    EXPECT_EQ(cells[i]->anchoredPosition(), expected[i]);
    EXPECT_EQ(cells[i]->sizeDelta(), glm::vec2(100, 80));
  }
  const Rect last = cells[5]->screenRect();
  EXPECT_FLOAT_EQ(last.x, 240 + 15 + 2 * 110);
  EXPECT_FLOAT_EQ(last.y + last.height, 1160 - 25 - 100);
}

TEST_F(LayoutGroupTest, GridSkipsInactiveChildrenAndAlignsTheBlock) {
  GridLayoutGroup* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->childAlignment = TextAnchor::MiddleCenter;
  // Flexible: as many columns as fit 600 units (six), but only three children take part.
  std::vector<RectTransform*> cells = AddChildren(4);
  cells[1]->gameObject().SetActive(false);
  StepFrames(1);
  // Three cells of 100 centred in 600 x 400: the block starts 150 from the left, 150 down.
  EXPECT_EQ(cells[0]->anchoredPosition(), glm::vec2(200, -200));
  EXPECT_EQ(cells[2]->anchoredPosition(), glm::vec2(300, -200));
  EXPECT_EQ(cells[3]->anchoredPosition(), glm::vec2(400, -200));

  // A fixed row count fills columns; vertical start axis goes down first.
  grid->childAlignment = TextAnchor::UpperLeft;
  grid->constraint = GridConstraint::FixedRowCount;
  grid->constraintCount = 2;
  grid->startAxis = GridAxis::Vertical;
  StepFrames(1);
  EXPECT_EQ(cells[0]->anchoredPosition(), glm::vec2(50, -50));
  EXPECT_EQ(cells[2]->anchoredPosition(), glm::vec2(50, -150));
  EXPECT_EQ(cells[3]->anchoredPosition(), glm::vec2(150, -50));
}

TEST_F(LayoutGroupTest, RowPlacesChildrenInOrderWithSpacing) {
  HorizontalLayoutGroup* row = panel->gameObject().AddComponent<HorizontalLayoutGroup>();
  row->spacing = 10;
  row->padding = {.left = 5, .right = 0, .top = 20, .bottom = 0};
  std::vector<RectTransform*> cells = AddChildren(3);
  cells[0]->SetSizeDelta({100, 60});
  cells[1]->SetSizeDelta({50, 60});
  cells[2]->SetSizeDelta({80, 60});
  StepFrames(1);
  EXPECT_EQ(cells[0]->anchoredPosition(), glm::vec2(55, -50));
  EXPECT_EQ(cells[1]->anchoredPosition(), glm::vec2(140, -50));
  EXPECT_EQ(cells[2]->anchoredPosition(), glm::vec2(215, -50));

  // Centred: the 250-wide row sits in the middle of the 595 units left after the padding.
  row->childAlignment = TextAnchor::MiddleCenter;
  StepFrames(1);
  EXPECT_FLOAT_EQ(cells[0]->screenRect().x, 240 + 5 + (595 - 250) / 2.0f);
  EXPECT_FLOAT_EQ(cells[0]->screenRect().center().y,
                  960 - 10);  // middle of the 380 below the top padding

  // Controlled and expanding: equal shares of the width, full height.
  row->childControlWidth = row->childForceExpandWidth = true;
  row->childControlHeight = row->childForceExpandHeight = true;
  row->padding = {};
  StepFrames(1);
  for (RectTransform* cell : cells) {
    EXPECT_FLOAT_EQ(cell->rect().width, (600 - 20) / 3.0f);
    EXPECT_FLOAT_EQ(cell->rect().height, 400);
  }
  EXPECT_FLOAT_EQ(cells[2]->screenRect().x + cells[2]->screenRect().width, 840);
}

TEST_F(LayoutGroupTest, LayoutIsCurrentForQueriesBeforeAnyFrame) {
  VerticalLayoutGroup* column = panel->gameObject().AddComponent<VerticalLayoutGroup>();
  column->spacing = 5;
  std::vector<RectTransform*> cells = AddChildren(2, {40, 30});
  // No frame has run: the query resolves its chain, layout included.
  EXPECT_FLOAT_EQ(cells[1]->screenRect().y, 1160 - 30 - 5 - 30);
  EXPECT_FLOAT_EQ(cells[1]->screenRect().x, 240);
}

}  // namespace
