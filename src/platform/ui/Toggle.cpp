/*
 * Flips a switch on click and keeps the mark graphic's enabled state in step with it. SetIsOn
 * updates the graphic before it notifies, so listeners see the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

namespace {
void DescribeToggle(FieldList<Toggle>& f) {
    f("isOn", &Toggle::isOn)("graphic", &Toggle::graphic)("interactable", &Toggle::interactable)(
        "targetGraphic", &Toggle::targetGraphic)("normalColor", &Toggle::normalColor)("pressedColor", &Toggle::pressedColor)(
        "disabledColor", &Toggle::disabledColor);
}
const ComponentRegistration<Toggle> kToggle("Toggle", &DescribeToggle);
}  // namespace

void Toggle::SetIsOn(bool value) {
    // Raising nothing for an unchanged state also stops a listener that writes the same value back
    // from recursing.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace df
