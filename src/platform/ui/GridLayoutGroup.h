#pragma once

#include "platform/ui/LayoutGroup.h"

namespace df {

/// Children in cells of one size, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    Vec2 PreferredSize() const override;

private:
    int Columns(int count, float innerWidth) const;
};

}  // namespace df
