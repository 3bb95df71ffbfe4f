/*
 * Turns a back-key press into a press of one button, checked anew in each Update().
 */
#include "ui/EscapableButton.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"

namespace df {

static const ComponentRegistration<EscapableButton> kEscapable("EscapableButton", &EscapableButton::Describe);

void EscapableButton::Describe(FieldList<EscapableButton>& f) { f("_button", &EscapableButton::_button); }

void EscapableButton::Awake() {
    // A button set beforehand wins; otherwise the one on this same object is taken, and with
    // neither, Update() presses nothing.
    if (!_button) _button = GetGameObject().GetComponent<Button>();
}

void EscapableButton::Update() {
    InputSystem* input = GetScene().FindSystem<InputSystem>();
    if (!input || !input->BackPressed()) return;
    // Press() checks that the button takes presses now (interactable, its canvas group open).
    if (Button* button = _button.Get(); button && button->IsActiveAndEnabled()) button->Press();
}

}  // namespace df
