/*
 * Repositions a UI element on each layout pass so that it sits over a world point. The point goes
 * from world to screen, then into the parent's local space, and finally becomes an anchored
 * position; a failure at any stage culls the element's graphics instead.
 */
#include "platform/ui/WorldLabel.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace df {

namespace {
void DescribeWorldLabel(FieldList<WorldLabel>& f) {
    f("target", &WorldLabel::target)("worldOffset", &WorldLabel::worldOffset)("screenOffset", &WorldLabel::screenOffset);
}
const ComponentRegistration<WorldLabel> kWorldLabel("WorldLabel", &DescribeWorldLabel);
}  // namespace

void WorldLabel::SetCulled(bool culled) {
    _visible = !culled;
    for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>(true)) g->culled = culled;
}

void WorldLabel::ApplyLayout() {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    const IWorldToScreen* projector = canvas ? canvas->WorldToScreen() : nullptr;
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    Vec3 world = worldOffset;
    if (GameObject* t = target.Get()) world = t->GetTransform().Position() + worldOffset;
    // A non-null parent implies a non-null rt, which the code below relies on.
    if (!projector || !parent || !projector->IsInFront(world)) {
        SetCulled(true);
        return;
    }
    Vec2 local;
    if (!parent->ScreenPointToLocalPoint(projector->WorldToScreen(world), local)) {
        SetCulled(true);
        return;
    }
    Rect pr = parent->GetRect();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    // With both anchors at the parent's lower-left corner, the offset is measured from there. A
    // parent rect starting at (-540, -960) and a local point (0, 100) give (540, 1060) before
    // screenOffset.
    rt->anchoredPosition = local - Vec2{pr.x, pr.y} + screenOffset;
    SetCulled(false);
}

float WorldLabel::PreferredWidth() const {
    auto* label = GetGameObject().GetComponent<Label>();
    return label ? label->PreferredWidth() : 0.0f;
}

}  // namespace df
