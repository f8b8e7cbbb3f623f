#pragma once
// GridLayoutGroup: places the active children in cells of one size, row after row from the
// top-left (or column after column), with spacing between cells and padding inside the
// group's rect. The column count is fixed, the row count is fixed, or (Flexible) as many
// columns as fit the width. The block of cells is placed inside the padded rect by the child
// alignment. Every child is sized to the cell.

#include "platform/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  // Horizontal fills a row before starting the next one.
  GridAxis startAxis = GridAxis::Horizontal;

  using LayoutGroup::SetLayout;
  void SetLayout(const Rect& rect) override;
};

}  // namespace engine
