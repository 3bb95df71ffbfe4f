#pragma once

#include "platform/ui/LayoutGroup.h"

namespace df {

/// Children in a row or a column with spacing; the shared part of the two groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    /// Sets the children's size from their preferred size (else their size is kept).
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Spreads the free space over the children (grows them when their size is controlled).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void ApplyLayout() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : _axis(axis) {}

private:
    int _axis;  // 0 horizontal, 1 vertical
};

}  // namespace df
