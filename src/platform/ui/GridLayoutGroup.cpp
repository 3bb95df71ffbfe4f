/*
 * Arranges a parent's layout children in equal cells and reports how much room that grid needs.
 * Both paths first settle the column count from the constraint, then derive rows from it by
 * rounding up, so the measured and the placed grid agree. The flexible mode depends on the
 * element's current width, so that width must be set before either result is meaningful.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

namespace {
void DescribeGrid(FieldList<GridLayoutGroup>& f) {
    f("padding", &GridLayoutGroup::padding)("childAlignment", &GridLayoutGroup::childAlignment)(
        "cellSize", &GridLayoutGroup::cellSize)("spacing", &GridLayoutGroup::spacing)("constraint", &GridLayoutGroup::constraint)(
        "constraintCount", &GridLayoutGroup::constraintCount);
}
const ComponentRegistration<GridLayoutGroup> kGrid("GridLayoutGroup", &DescribeGrid);
}  // namespace

int GridLayoutGroup::Columns(int count, float innerWidth) const {
    int fixed = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return fixed;
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        case Constraint::FixedRowCount: return std::max(1, (count + fixed - 1) / fixed);
        case Constraint::Flexible: break;
    }
    float step = cellSize.x + spacing.x;
    // Avoids dividing by zero or less when negative spacing cancels the cell width; everything
    // then goes in one row.
    if (step <= 0) return std::max(1, count);
    // The last column needs no spacing after it, hence the added spacing.x: width 320 with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3. The small 0.001 keeps an exact fit from rounding
    // down to 2.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / step)));
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    auto* self = GetGameObject().GetComponent<RectTransform>();
    float innerWidth = (self ? self->Size().x : 0.0f) - padding.left - padding.right;
    // Capped at the child count so unused columns add no width, but kept at 1 or more because the
    // next line divides by it.
    int cols = std::min(Columns(n, innerWidth), std::max(1, n));
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    float w = static_cast<float>(cols) * cellSize.x + static_cast<float>(std::max(0, cols - 1)) * spacing.x;
    float h = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::ApplyLayout() {
    auto kids = LayoutChildren();
    auto* self = GetGameObject().GetComponent<RectTransform>();
    if (kids.empty() || !self) return;
    Vec2 inner = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    int n = static_cast<int>(kids.size());
    int cols = std::min(Columns(n, inner.x), n);
    int rows = (n + cols - 1) / cols;
    float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // The block is aligned as a whole, so a part-filled last row still starts at the block's left
    // edge.
    float x0 = padding.left + (inner.x - blockW) * UiAlign::Horizontal(childAlignment);
    float y0 = padding.top + (inner.y - blockH) * UiAlign::FromTop(childAlignment);
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1.
        int col = i % cols, row = i / cols;
        Place(*kids[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace df
