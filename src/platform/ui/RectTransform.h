#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMath.h"

namespace df {

class Canvas;

/// A component that places itself when the canvas lays out: safe area fitting, content size
/// fitters, layout groups, world-space labels. Lower priorities run first on one object; parents
/// run before their children.
class UiLayoutController {
public:
    virtual ~UiLayoutController() = default;
    virtual int LayoutPriority() const { return 0; }
    virtual void ApplyLayout() = 0;
};

/// The rectangle of a UI element inside its parent's rectangle, in canvas units (reference
/// pixels). Anchors are fractions of the parent rect; the pivot is a fraction of this rect.
/// Local scale and the rotation about z come from the object's Transform.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size added to the anchored span (the full size when both anchors coincide), canvas units.
    Vec2 sizeDelta{100, 100};
    /// Offset of the pivot from the anchor reference point, canvas units.
    Vec2 anchoredPosition{};

    /// Sets anchors, pivot, position and size in one call.
    void Set(Vec2 anchorMin_, Vec2 anchorMax_, Vec2 pivot_, Vec2 anchoredPosition_, Vec2 sizeDelta_);
    /// Stretches over the parent with the given insets (left, right, top, bottom).
    void SetStretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
    /// Sets the size along one axis (0 x, 1 y) keeping the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rect in local space (origin at the pivot), canvas units.
    Rect GetRect() const;
    Vec2 Size() const;
    /// The map from local space to screen pixels.
    Affine2 LocalToScreen() const;
    /// Screen corners: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> ScreenCorners() const;
    /// The screen-aligned bounding box of the corners, pixels.
    Rect ScreenRect() const;
    /// Converts a screen point into local space; false when the element is degenerate.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// The canvas this element belongs to (nearest ancestor Canvas), or nullptr.
    Canvas* GetCanvas() const;
    /// Parent's RectTransform, nullptr at the canvas root.
    RectTransform* ParentRect() const;

    /// Places a child rect given its parent's local rect and map; used by the tree walks.
    void ComputeInParent(const Rect& parentRect, const Affine2& parentToScreen, Rect& outRect,
                         Affine2& outToScreen) const;

private:
    void Resolve(Rect& rect, Affine2& toScreen) const;
};

}  // namespace df
