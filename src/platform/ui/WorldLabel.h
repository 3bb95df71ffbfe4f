#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

namespace df {

/// Keeps a UI element (usually with a Label) over a point of the 3D world, through the
/// canvas's IWorldToScreen projector: the ball counter above the truck. Hidden while the point
/// is behind the camera or no projector is set.
class WorldLabel : public Component, public UiLayoutController {
public:
    /// The object followed; when empty, worldOffset is the world position itself.
    Handle<GameObject> target;
    /// Added to the target's position, world units.
    Vec3 worldOffset{};
    /// Added on screen after projecting, canvas units.
    Vec2 screenOffset{};

    int LayoutPriority() const override { return 4; }
    void ApplyLayout() override;
    /// Whether the last layout placed it on screen.
    bool Visible() const { return _visible; }
    /// Width of its label's text, canvas units (0 without a label).
    float PreferredWidth() const;

private:
    void SetCulled(bool culled);
    bool _visible = false;
};

}  // namespace df
