#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMath.h"

namespace df {

class GameObject;
template <typename T>
class FieldList;

/// Inner margins of a layout group, canvas units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(FieldList<Padding>& f);
};

/// Places its active children inside its rect. The children's anchors are set to the group's
/// top-left corner; their positions and (when controlled) sizes are written by the group.
class LayoutGroup : public Component, public UiLayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    int LayoutPriority() const override { return 2; }
    /// The size the group wants for its children, canvas units.
    virtual Vec2 PreferredSize() const = 0;
    /// Lays out this group and everything below it now.
    void ForceRebuildLayout();

    /// Preferred size of any element: a LayoutElement override, a nested group, a label's text,
    /// else its current size.
    static Vec2 PreferredSizeOf(const GameObject& obj);

protected:
    /// Children that take part: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;
    /// Puts a child's top-left corner at (x, y) below the group's top-left corner, sized w x h.
    static void Place(RectTransform& child, float x, float y, float w, float h);
};

}  // namespace df
