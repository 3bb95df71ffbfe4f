#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace df {

/// Moves its content inside a viewport by dragging, with optional inertia, keeping the content
/// within the viewport's bounds. Put a RectMask on the viewport to clip the content.
class ScrollRect : public Component, public IDragHandler, public UiLayoutController {
public:
    Handle<RectTransform> content;
    /// Empty: this object's rect.
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the velocity kept after one second of coasting.
    float decelerationRate = 0.135f;
    /// Raised with the normalized position whenever the content moves.
    Event<Vec2> onValueChanged;

    /// 0..1 per axis: x 0 shows the left edge, y 1 shows the top edge.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    bool WantsPointerEvents() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    int LayoutPriority() const override { return 3; }
    void ApplyLayout() override;

private:
    RectTransform* View() const;
    /// Moves the content by a screen-pixel offset, then clamps it; returns the offset applied.
    Vec2 MoveContent(Vec2 pixels);
    Vec2 ClampOffset() const;

    Vec2 _velocity{};  // screen pixels per second
    bool _dragging = false;
};

}  // namespace df
