/*
 * Scrolls a content rect behind a viewport by dragging, with optional inertia afterwards. Drags,
 * glides, SetNormalizedPosition and layout corrections all go through MoveContent, which applies
 * the axis locks, clamps through ClampOffset and notifies listeners. Distances and velocity are in
 * screen pixels and are converted to canvas units only when written to anchoredPosition. While
 * _dragging is set, LateUpdate and ApplyLayout leave the content alone.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"

namespace df {

namespace {
void DescribeScrollRect(FieldList<ScrollRect>& f) {
    f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
        "vertical", &ScrollRect::vertical)("inertia", &ScrollRect::inertia)("decelerationRate", &ScrollRect::decelerationRate);
}
const ComponentRegistration<ScrollRect> kScrollRect("ScrollRect", &DescribeScrollRect);
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::ClampOffset() const {
    // The move (screen pixels) that brings the content back inside the viewport: content
    // smaller than the view sticks to the top-left, larger content may not leave a gap.
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    Vec2 fix{};
    if (cr.width <= vr.width) fix.x = vr.x - cr.x;
    else if (cr.x > vr.x) fix.x = vr.x - cr.x;
    else if (cr.x + cr.width < vr.x + vr.width) fix.x = (vr.x + vr.width) - (cr.x + cr.width);
    float ctop = cr.y + cr.height, vtop = vr.y + vr.height;
    if (cr.height <= vr.height) fix.y = vtop - ctop;
    else if (ctop < vtop) fix.y = vtop - ctop;
    else if (cr.y > vr.y) fix.y = vr.y - cr.y;
    return fix;
}

Vec2 ScrollRect::MoveContent(Vec2 pixels) {
    RectTransform* c = content.Get();
    if (!c) return {};
    if (!horizontal) pixels.x = 0;
    if (!vertical) pixels.y = 0;
    RectTransform* parent = c->ParentRect();
    Affine2 m = parent ? parent->LocalToScreen() : Affine2{};
    // A near-zero scale is replaced by 1 to keep the divisions below finite.
    float sx = m.ScaleX() > 1e-6f ? m.ScaleX() : 1.0f, sy = m.ScaleY() > 1e-6f ? m.ScaleY() : 1.0f;
    Vec2 before = c->anchoredPosition;
    c->anchoredPosition += Vec2{pixels.x / sx, pixels.y / sy};
    // Must follow the write above: ClampOffset measures the content where it now stands.
    Vec2 fix = ClampOffset();
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    c->anchoredPosition += Vec2{fix.x / sx, fix.y / sy};
    Vec2 moved = c->anchoredPosition - before;
    if (moved.x != 0 || moved.y != 0) onValueChanged.Invoke(NormalizedPosition());
    // Returned in pixels after clamping, so callers can compare it with what they asked for.
    return {moved.x * sx, moved.y * sy};
}

Vec2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    float rangeX = cr.width - vr.width, rangeY = cr.height - vr.height;
    // Content that fits reports (0, 1), the same value as larger content resting at its top-left.
    return {rangeX > 0 ? Mathf::Clamp01((vr.x - cr.x) / rangeX) : 0.0f,
            rangeY > 0 ? Mathf::Clamp01((vr.y - cr.y) / rangeY) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    float targetX = vr.x - Mathf::Clamp01(n.x) * std::max(0.0f, cr.width - vr.width);
    float targetY = vr.y - Mathf::Clamp01(n.y) * std::max(0.0f, cr.height - vr.height);
    MoveContent({targetX - cr.x, targetY - cr.y});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vec2 moved = MoveContent(e.delta);
    float dt = GetTime().UnscaledDeltaTime();
    // Leans on the newest sample while smoothing jitter: from 100, a sample of 600 gives 500
    // pixels per second.
    if (dt > 0) _velocity = Vec2::Lerp(_velocity, moved / dt, 0.8f);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (_dragging) return;
    float dt = GetTime().UnscaledDeltaTime();
    if (!inertia || dt <= 0 || _velocity.SqrLength() < 1.0f) {
        _velocity = {};
        return;
    }
    Vec2 wanted = _velocity * dt;
    Vec2 moved = MoveContent(wanted);
    // A shortfall means an edge or a locked axis stopped the content, so the glide ends on that
    // axis alone.
    if (std::fabs(moved.x - wanted.x) > 0.01f) _velocity.x = 0;
    if (std::fabs(moved.y - wanted.y) > 0.01f) _velocity.y = 0;
    // The rate is the share of speed kept per second, so decay does not depend on frame rate: at
    // 0.25, half a second halves the speed.
    _velocity *= std::pow(Mathf::Clamp(decelerationRate, 0.0f, 1.0f), dt);
}

void ScrollRect::ApplyLayout() {
    if (_dragging || !content.Get()) return;
    Vec2 fix = ClampOffset();
    // A zero move applies just the clamp, for example after the content or viewport changed size.
    if (std::fabs(fix.x) > 0.01f || std::fabs(fix.y) > 0.01f) MoveContent({});
}

}  // namespace df
