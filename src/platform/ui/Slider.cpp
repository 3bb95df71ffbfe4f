/*
 * Maps a value in a range to the anchors of a fill and a handle, and a screen point on the track
 * back to a value. Pointer input runs through SetFromScreen and SetNormalizedValue to SetValue,
 * which clamps, lays out and then notifies. Code that must not notify calls SetValueWithoutNotify.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

namespace {
void DescribeSlider(FieldList<Slider>& f) {
    f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("wholeNumbers", &Slider::wholeNumbers)(
        "direction", &Slider::direction)("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect)(
        "interactable", &Slider::interactable)("targetGraphic", &Slider::targetGraphic);
    // SetValueField stores the number unclamped, so it does not matter whether the range or the
    // value loads first; the next ApplyLayout clamps it.
    f.Property("value", &Slider::GetValueField, &Slider::SetValueField);
}
const ComponentRegistration<Slider> kSlider("Slider", &DescribeSlider);
}  // namespace

float Slider::Clamped(float v) const {
    // Ordering the bounds lets a reversed range work: minValue 10 and maxValue 0 clamp to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float old = _value;
    SetValueWithoutNotify(v);
    // Compares values after clamping, so dragging beyond an end, or within the same whole number,
    // raises nothing.
    if (_value != old) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Clamped(v);
    ApplyLayout();
}

float Slider::NormalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, _value); }

void Slider::ApplyLayout() {
    // The range fields are public and may have changed since the value was set. This correction
    // raises no event.
    _value = Clamped(_value);
    float t = NormalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        // With t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        setAxis(lo, reverse ? 1.0f - t : 0.0f);
        setAxis(hi, reverse ? 1.0f : t);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        float at = reverse ? 1.0f - t : t;
        setAxis(lo, at);
        setAxis(hi, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromScreen(Vec2 screen) {
    // The track is the handle's parent (or the fill's), else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = h->ParentRect();
    if (!track)
        if (RectTransform* f = fillRect.Get()) track = f->ParentRect();
    if (!track) track = GetGameObject().GetComponent<RectTransform>();
    if (!track) return;
    Vec2 local;
    if (!track->ScreenPointToLocalPoint(screen, local)) return;
    Rect r = track->GetRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Measured from the track's left or bottom edge: r.x = -100, width 200 and local.x = 50 give
    // 0.75, which RightToLeft turns into 0.25. A track without size gives 0 instead of dividing by
    // zero.
    float t = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace df
