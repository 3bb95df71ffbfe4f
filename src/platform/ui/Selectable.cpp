/*
 * Tracks which finger holds a control and turns that, with the interactable state, into the tint
 * of the target graphic. Enabling, disabling, pressing, releasing and the per-frame Update all end
 * in ApplyTint, which derives the colour afresh, so a change in an enclosing canvas group shows
 * without a notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"

namespace df {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) _pressed = false;
    ApplyTint();
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : (_pressed ? pressedColor : normalColor);
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    _pressed = false;
    _pressFinger = -1;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    // A second finger landing during a press is ignored, so only the first one can release it.
    if (!IsInteractable() || _pressed) return;
    _pressed = true;
    _pressFinger = e.pointerId;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (!_pressed || e.pointerId != _pressFinger) return;
    _pressed = false;
    _pressFinger = -1;
    ApplyTint();
}

}  // namespace df
