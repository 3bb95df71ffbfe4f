/*
 * Computes where a UI element lies, from its anchors, pivot, size and offset, as a local rect plus
 * a map to screen pixels. Resolve recurses up to the canvas, or to the whole screen when there is
 * none, and ComputeInParent adds one level on the way back. The size, corner, bounds and hit
 * queries all build on Resolve. No result is cached, so a changed field shows in the next query,
 * at the cost of a walk up the ancestors each time.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace df {

namespace {
void DescribeRectTransform(FieldList<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "sizeDelta", &RectTransform::sizeDelta)("anchoredPosition", &RectTransform::anchoredPosition);
}
const ComponentRegistration<RectTransform> kRectTransform("RectTransform", &DescribeRectTransform);
}  // namespace

void RectTransform::Set(Vec2 anchorMin_, Vec2 anchorMax_, Vec2 pivot_, Vec2 anchoredPosition_, Vec2 sizeDelta_) {
    anchorMin = anchorMin_;
    anchorMax = anchorMax_;
    pivot = pivot_;
    anchoredPosition = anchoredPosition_;
    sizeDelta = sizeDelta_;
}

void RectTransform::SetStretch(float left, float right, float top, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The offset makes up for uneven insets around the centred pivot. In a parent 200 wide, left
    // 10 and right 30 give sizeDelta.x -40 and offset -10: width 160, spanning 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // Takes off the part of the size that the anchors already supply: for size 300 in a parent 400
    // wide with anchors 0.25 and 0.75, sizeDelta.x becomes 100.
    if (axis == 0) sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

RectTransform* RectTransform::ParentRect() const {
    // An object with a Canvas is a root even when it sits below another rect.
    if (GetGameObject().GetComponent<Canvas>()) return nullptr;
    // Ancestors without a RectTransform are skipped, so their own scale and rotation do not enter
    // the map.
    for (GameObject* g = GetGameObject().ParentObject(); g; g = g->ParentObject())
        if (auto* rt = g->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

void RectTransform::ComputeInParent(const Rect& parentRect, const Affine2& parentToScreen, Rect& outRect,
                                    Affine2& outToScreen) const {
    Vec2 parentSize{parentRect.width, parentRect.height};
    Vec2 size{parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
              parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The reference point sits between the anchors in proportion to the pivot; a pivot outside 0
    // to 1 extrapolates beyond them.
    Vec2 reference{parentRect.x + parentSize.x * Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                   parentRect.y + parentSize.y * Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    Vec2 pivotPos = reference + anchoredPosition;
    outRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    const Transform& t = GetGameObject().GetTransform();
    Quat q = t.LocalRotation();
    Vec3 ax = q * Vec3{1, 0, 0};
    Vec3 ay = q * Vec3{0, 1, 0};
    Vec3 s = t.LocalScale();
    // Only the x and y parts of the rotated axes are kept, so a tilt out of the plane flattens the
    // element instead of giving perspective.
    Affine2 local{ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, pivotPos.x, pivotPos.y};
    outToScreen = parentToScreen * local;
}

void RectTransform::Resolve(Rect& rect, Affine2& toScreen) const {
    // A canvas takes its rect from its own size and scale, with the origin at a corner; this
    // object's anchors, pivot and offset play no part.
    if (Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
        Vec2 size = canvas->Size();
        rect = {0, 0, size.x, size.y};
        float s = canvas->ScaleFactor();
        toScreen = Affine2::Scale({s, s});
        return;
    }
    if (RectTransform* parent = ParentRect()) {
        Rect pr;
        Affine2 pm;
        parent->Resolve(pr, pm);
        ComputeInParent(pr, pm, rect, toScreen);
        return;
    }
    // Not under a canvas: the parent is the whole screen, one unit per pixel.
    Vec2 screen = GetScene().GetSystem<UiSystem>().ScreenSize();
    ComputeInParent({0, 0, screen.x, screen.y}, Affine2{}, rect, toScreen);
}

Rect RectTransform::GetRect() const {
    Rect r;
    Affine2 m;
    Resolve(r, m);
    return r;
}

Vec2 RectTransform::Size() const {
    Rect r = GetRect();
    return {r.width, r.height};
}

Affine2 RectTransform::LocalToScreen() const {
    Rect r;
    Affine2 m;
    Resolve(r, m);
    return m;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    Rect r;
    Affine2 m;
    Resolve(r, m);
    return UiRects::Corners(r, m);
}

Rect RectTransform::ScreenRect() const {
    Rect r;
    Affine2 m;
    Resolve(r, m);
    return UiRects::Bounds(r, m);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
    Affine2 inv;
    // A map without an inverse, such as one with zero scale, leaves localPoint untouched, and
    // ContainsScreenPoint then reports a miss.
    if (!LocalToScreen().Inverse(inv)) return false;
    localPoint = inv.Apply(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

}  // namespace df
