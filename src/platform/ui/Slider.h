#pragma once

#include "platform/core/Event.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace df {

/// A value between minValue and maxValue set by pressing or dragging along the slider. The
/// fill rect stretches from the start to the value; the handle rect sits at the value.
class Slider : public Selectable, public IDragHandler, public UiLayoutController {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, t)); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    int LayoutPriority() const override { return 5; }
    void ApplyLayout() override;

    // Saved through a property so that clamping applies on load.
    float GetValueField() const { return _value; }
    void SetValueField(float v) { _value = v; }

private:
    float Clamped(float v) const;
    void SetFromScreen(Vec2 screen);

    float _value = 0.0f;
};

}  // namespace df
