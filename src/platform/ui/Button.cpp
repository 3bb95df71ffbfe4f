/*
 * Registers the button's fields by name and routes pointer clicks and direct calls alike through
 * Press.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Serialization.h"

namespace df {

namespace {
void DescribeButton(FieldList<Button>& f) {
    f("interactable", &Button::interactable)("targetGraphic", &Button::targetGraphic)("normalColor", &Button::normalColor)(
        "pressedColor", &Button::pressedColor)("disabledColor", &Button::disabledColor);
}
const ComponentRegistration<Button> kButton("Button", &DescribeButton);
}  // namespace

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    // Tested here so that presses from code are dropped under the same conditions as clicks.
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace df
