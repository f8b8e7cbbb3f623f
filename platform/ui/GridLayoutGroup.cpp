/*
 * Lays children out by index alone: it finds how many columns and rows the constraint allows,
 * trims them to the child count, aligns the resulting block in the padded rect and gives each
 * child its cell. Offsets run right and down from the top-left.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::SetLayout(const Rect& rect) {
  const std::vector<RectTransform*>& children = CollectChildren();
  const int n = static_cast<int>(children.size());
  // Also keeps the clamps below valid, as their upper bound would be 0.
  if (n == 0) return;
  const glm::vec2 inner(rect.width - padding.horizontal(), rect.height - padding.vertical());
  const glm::vec2 pitch = cellSize + spacing;

  // How many cells fit along each axis, as the constraint says.
  int columns = 1, rows = 1;
  const int fixed = std::max(1, constraintCount);
  // One gap is added because the last cell has none after it: length 320, cell 100 and gap 10 give
  // 330 / 110 = 3. The small extra stops rounding from losing that third cell.
  auto fit = [](float length, float cell, float gap) {
    return cell + gap > 0.0f
               ? std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))))
               : 1;
  };
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = fixed;
    // Division rounded up: 7 children in 3 columns need 3 rows.
    rows = (n + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = fixed;
    columns = (n + rows - 1) / rows;
  } else {
    columns = fit(inner.x, cellSize.x, spacing.x);
    rows = fit(inner.y, cellSize.y, spacing.y);
  }
  // The cells actually used: no more columns than children, no more rows than they fill.
  int usedColumns, usedRows;
  if (startAxis == GridAxis::Horizontal) {
    usedColumns = std::clamp(columns, 1, n);
    // With 5 children and room for 3 x 4 cells, only 2 rows count, so alignment uses the filled
    // block.
    usedRows = std::clamp(rows, 1, (n + usedColumns - 1) / usedColumns);
  } else {
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, (n + usedRows - 1) / usedRows);
  }
  const glm::vec2 block(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                        usedRows * cellSize.y + (usedRows - 1) * spacing.y);
  const glm::vec2 align = AlignmentFraction();
  const glm::vec2 start(padding.left + (inner.x - block.x) * align.x,
                        padding.top + (inner.y - block.y) * align.y);

  for (int i = 0; i < n; ++i) {
    const int column = startAxis == GridAxis::Horizontal ? i % usedColumns : i / usedRows;
    const int row = startAxis == GridAxis::Horizontal ? i / usedColumns : i % usedRows;
    PlaceChild(*children[static_cast<size_t>(i)],
               start + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * pitch,
               cellSize);
  }
}

}  // namespace engine
